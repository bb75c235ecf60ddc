#include "QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>

QtClipboard::QtClipboard(QObject *parent) : QObject(parent) {}

void QtClipboard::connectClipboard() const
{
    if (m_connected || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    m_connected = true;
    auto *self = const_cast<QtClipboard *>(this);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, self, [self] {
        ++self->m_changeCount;
        self->notifyChanged();
    });
}

const QMimeData *QtClipboard::content() const
{
    connectClipboard();
    if (!m_connected)
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

void QtClipboard::watchChanges()
{
    connectClipboard();
}

int QtClipboard::changeCount() const
{
    connectClipboard();
    return m_changeCount;
}

QStringList QtClipboard::types() const
{
    const QMimeData *mime = content();
    return mime ? mime->formats() : QStringList();
}

QByteArray QtClipboard::data(const QString &type) const
{
    const QMimeData *mime = content();
    return mime ? mime->data(type) : QByteArray();
}

bool QtClipboard::hasImage() const
{
    const QMimeData *mime = content();
    return mime && mime->hasImage();
}

QByteArray QtClipboard::imagePNG() const
{
    const QMimeData *mime = content();
    if (!mime)
        return {};
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

QList<QUrl> QtClipboard::urls() const
{
    const QMimeData *mime = content();
    return mime && mime->hasUrls() ? mime->urls() : QList<QUrl>();
}

QString QtClipboard::text() const
{
    const QMimeData *mime = content();
    return mime && mime->hasText() ? mime->text() : QString();
}

void QtClipboard::write(QMimeData *mime)
{
    connectClipboard();
    if (!m_connected) {
        delete mime;
        return;
    }
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void QtClipboard::setText(const QString &text)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    write(mime);
}

bool QtClipboard::setImage(const QByteArray &fileBytes, bool isPNG)
{
    const QImage image = QImage::fromData(fileBytes);
    if (image.isNull())
        return false;
    auto *mime = new QMimeData;
    // The file's own PNG bytes keep its exact encoding; the image data lets
    // Qt offer every other image format a receiver asks for.
    if (isPNG)
        mime->setData(QStringLiteral("image/png"), fileBytes);
    mime->setImageData(image);
    write(mime);
    return true;
}

void QtClipboard::setFiles(const QList<QUrl> &files)
{
    auto *mime = new QMimeData;
    mime->setUrls(files);
    // GNOME's file managers paste only what this type names.
    QByteArray copied = "copy";
    for (const QUrl &file : files)
        copied += '\n' + file.toEncoded();
    mime->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    write(mime);
}
