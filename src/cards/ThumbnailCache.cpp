#include "ThumbnailCache.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent>

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    return cache;
}

QString ThumbnailCache::key(const QString &path, int pixels) const
{
    const QFileInfo info(path);
    return path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|'
           + QString::number(info.size()) + u'|' + QString::number(pixels);
}

QImage ThumbnailCache::decodeSquare(const QString &path, int pixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize original = reader.size();
    if (!original.isValid() || pixels <= 0)
        return {};
    const QSize covering = original.scaled(QSize(pixels, pixels), Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(covering);
    reader.setScaledClipRect(
        QRect(QPoint((covering.width() - pixels) / 2, (covering.height() - pixels) / 2), QSize(pixels, pixels)));
    return reader.read();
}

ThumbnailCache::Entry ThumbnailCache::request(const QString &path, int pixels)
{
    if (!QFileInfo(path).isFile())
        return Entry{State::failed, {}};
    const QString entryKey = key(path, pixels);
    if (const auto found = m_entries.constFind(entryKey); found != m_entries.constEnd())
        return *found;
    m_entries.insert(entryKey, Entry{});
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, entryKey, path] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        m_entries.insert(entryKey, Entry{image.isNull() ? State::failed : State::ready, image});
        Q_EMIT ready(path);
    });
    watcher->setFuture(QtConcurrent::run(&ThumbnailCache::decodeSquare, path, pixels));
    return Entry{};
}
