#include "QtClipboard.h"

#include "core/WorkerPool.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPromise>

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == u"xcb";
}

QByteArray encodedPNG(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || bytes.size() > ClipboardContent::imageByteLimit)
        return {};
    return bytes;
}

} // namespace

QtClipboard::QtClipboard(X11ClipboardReader::Timeouts timeouts, QObject *parent)
    : QObject(parent)
    , m_timeouts(timeouts)
{
}

QtClipboard::~QtClipboard() = default;

void QtClipboard::connectClipboard() const
{
    if (m_connected || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    m_connected = true;
    auto *self = const_cast<QtClipboard *>(this);
    // Qt learns of a new holder from the X server without asking it
    // anything, so counting changes never waits.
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

QFuture<std::optional<ClipboardContent>> QtClipboard::read()
{
    connectClipboard();
    if (m_connected && onX11()) {
        if (!m_x11Reader)
            m_x11Reader = std::make_unique<X11ClipboardReader>(m_timeouts);
        return m_x11Reader->read();
    }
    return readInProcess();
}

QFuture<std::optional<ClipboardContent>> QtClipboard::readInProcess() const
{
    const QMimeData *mime = content();
    ClipboardContent read;
    if (!mime)
        return QtFuture::makeReadyFuture(std::optional(read));
    read.types = mime->formats();
    if (read.types.contains(ClipboardContent::passwordManagerHintType))
        read.passwordManagerHint = mime->data(ClipboardContent::passwordManagerHintType).left(1024);
    if (read.isConcealed())
        return QtFuture::makeReadyFuture(std::optional(read));
    if (mime->hasImage()) {
        const QByteArray png = mime->data(QStringLiteral("image/png"));
        if (!png.isEmpty()) {
            if (png.size() <= ClipboardContent::imageByteLimit)
                read.image = png;
            return QtFuture::makeReadyFuture(std::optional(read));
        }
        // Pixels only: encoded on a worker thread, as a holder would.
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        auto promise = std::make_shared<QPromise<std::optional<ClipboardContent>>>();
        QFuture<std::optional<ClipboardContent>> future = promise->future();
        promise->start();
        WorkerPool::shared().start([promise, image, read]() mutable {
            read.image = encodedPNG(image);
            promise->addResult(std::optional(read));
            promise->finish();
        });
        return future;
    }
    if (mime->hasUrls())
        read.urls = mime->urls();
    if (mime->hasText()) {
        const QString text = mime->text();
        if (text.size() * 3 <= ClipboardContent::textByteLimit || text.toUtf8().size() <= ClipboardContent::textByteLimit)
            read.text = text;
        else
            read.textIsCut = true;
    }
    return QtFuture::makeReadyFuture(std::optional(read));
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

void QtClipboard::setImage(const QImage &image, const QByteArray &pngFileBytes)
{
    auto *mime = new QMimeData;
    // The file's own PNG bytes keep its exact encoding; the image data lets
    // Qt offer every other image format a receiver asks for.
    if (!pngFileBytes.isEmpty())
        mime->setData(QStringLiteral("image/png"), pngFileBytes);
    mime->setImageData(image);
    write(mime);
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
