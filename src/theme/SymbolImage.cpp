#include "SymbolImage.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace SymbolImage {

namespace {
const QString folder = QStringLiteral(":/symbols/");
const QString suffix = QStringLiteral(".svg");
} // namespace

QString resourcePath(const QString &name)
{
    const QString path = folder + name + suffix;
    // A name is one entry of the table, never a path into the resources.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    return QFile::exists(path) ? path : QString();
}

QStringList names()
{
    QStringList result;
    const QStringList files = QDir(folder).entryList({u"*" + suffix}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        result.append(file.chopped(suffix.size()));
    return result;
}

namespace {

QImage drawn(const QString &name, const QSizeF &size, const QColor &tint, qreal devicePixelRatio)
{
    const QString path = resourcePath(name);
    if (path.isEmpty() || size.isEmpty())
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize pixels(int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the drawing's proportions, centred in the box.
    QSizeF drawn = renderer.defaultSize().scaled(pixels, Qt::KeepAspectRatio);
    const QRectF target(QPointF((pixels.width() - drawn.width()) / 2.0, (pixels.height() - drawn.height()) / 2.0), drawn);
    renderer.render(&painter, target);
    // The drawing is a mask: whatever colour it was drawn in gives way to
    // the tint, its coverage stays.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), tint);
    painter.end();
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

} // namespace

QImage image(const QString &name, const QSizeF &size, const QColor &tint, qreal devicePixelRatio)
{
    // Every repaint of a button or a row draws its symbols again; reading
    // and drawing the vector file each time costs more than all the rest
    // of such a repaint. A few hundred small images cover every symbol the
    // interface shows at once, in each tint and size.
    static QMutex guard;
    static QCache<QString, QImage> cache(cacheKiB);
    const QString key = name + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height()) + u'|'
        + QString::number(tint.rgba64(), 16) + u'|' + QString::number(devicePixelRatio);
    {
        const QMutexLocker locker(&guard);
        if (const QImage *found = cache.object(key))
            return *found;
    }
    QImage result = drawn(name, size, tint, devicePixelRatio);
    const QMutexLocker locker(&guard);
    cache.insert(key, new QImage(result), std::max<qsizetype>(1, result.sizeInBytes() / 1024));
    return result;
}

QIcon icon(const QString &name, const QColor &tint)
{
    QIcon result;
    for (int side : {16, 22, 32, 48}) {
        const QImage drawn = image(name, QSizeF(side, side), tint);
        if (!drawn.isNull())
            result.addPixmap(QPixmap::fromImage(drawn));
    }
    return result;
}

} // namespace SymbolImage
