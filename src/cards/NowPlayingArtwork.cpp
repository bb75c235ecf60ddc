/*
 * Turns an artwork address into a picture decoded for the asked size and hands it to a callback.
 * load() answers from the shared cache at once, or sends local files and data addresses to a
 * worker and https ones through loadRemote(). These paths end in decode() on a worker, and
 * whenDecoded() brings the result back to this object's thread. The cache is read and written only
 * there, so it has no lock.
 */
#include "NowPlayingArtwork.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace {

// Decoded pictures, shared by every hero of the process; main thread only.
QCache<QString, QImage> &cache()
{
    // Entries go in at the default cost of 1, so 24 counts pictures, not bytes; the least recently
    // used ones are dropped first.
    static QCache<QString, QImage> pictures(24);
    return pictures;
}

// Caps the memory of one decode: a file well within the byte cap can still unpack to a huge
// picture.
constexpr int maximumAllocationMegabytes = 64;

} // namespace

NowPlayingArtwork::NowPlayingArtwork(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

void NowPlayingArtwork::clearCache()
{
    cache().clear();
}

QString NowPlayingArtwork::cacheKey(const QUrl &url, QSize pixelSize) const
{
    // The size is part of the key because a picture is decoded for one size: an ask for 96 by 96
    // starts with "96x96 ".
    QString key = QStringLiteral("%1x%2 ").arg(pixelSize.width()).arg(pixelSize.height());
    if (url.isLocalFile()) {
        // A file replaced under the same name is a new picture.
        const QFileInfo info(url.toLocalFile());
        key += QStringLiteral("%1 %2 ").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size());
    }
    return key + url.toString(QUrl::FullyEncoded);
}

QImage NowPlayingArtwork::cached(const QUrl &url, QSize pixelSize) const
{
    // The cache owns the picture and may drop it at a later insert, so a copy is returned; QImage
    // shares its pixels, which makes that cheap.
    if (const QImage *image = cache().object(cacheKey(url, pixelSize)))
        return *image;
    return {};
}

void NowPlayingArtwork::remember(const QString &key, const QImage &image)
{
    // A null picture is not kept, so a failed load is tried again at the next ask.
    if (!image.isNull())
        cache().insert(key, new QImage(image));
}

void NowPlayingArtwork::load(const QUrl &url, QSize pixelSize, QObject *receiver, Done done)
{
    // Built before the file is read. If the file changes in between, the next ask gets another key
    // and reads it again.
    const QString key = cacheKey(url, pixelSize);
    if (const QImage *image = cache().object(key)) {
        // Runs before load() returns, so the caller must be ready for the answer when it asks.
        done(*image);
        return;
    }
    QPointer<QObject> target(receiver);
    QPointer<NowPlayingArtwork> self(this);
    auto deliver = [self, target, key, done](const QImage &image) {
        if (!self || !target)
            return;
        self->remember(key, image);
        done(image);
    };

    const QString scheme = url.scheme();
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        whenDecoded(QtConcurrent::run([path, pixelSize] { return decode(readRegularFile(path), pixelSize); }), deliver);
        return;
    }
    if (scheme == u"data") {
        const QByteArray text = url.toString(QUrl::FullyEncoded).toLatin1();
        whenDecoded(QtConcurrent::run([text, pixelSize] {
            const qsizetype comma = text.indexOf(',');
            // Base64 writes 3 bytes as 4 characters, so the cap grows by a third, plus 1024 for
            // the header: 16777216 bytes allow 22370645 characters. decode() checks the unpacked
            // size again.
            if (comma < 0 || text.size() > maximumBytes * 4 / 3 + 1024)
                return QImage();
            const QByteArray header = text.left(comma);
            // Percent escapes are undone first, as they may stand for characters of the base64
            // text itself.
            QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
            if (header.endsWith(";base64"))
                payload = QByteArray::fromBase64(payload);
            return decode(payload, pixelSize);
        }), deliver);
        return;
    }
    // Without a network manager an https address falls through to the placeholder too.
    if (scheme == u"https" && m_network) {
        loadRemote(url, pixelSize, key, receiver, done);
        return;
    }
    // Plain http and every other kind of address: the placeholder.
    done(QImage());
}

void NowPlayingArtwork::loadRemote(const QUrl &url, QSize pixelSize, const QString &key, QObject *receiver, Done done)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    // Refuses a redirect from https to plain http, so the https rule holds beyond the first
    // address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // With these three set to Manual, cookies are neither sent nor stored and cached credentials
    // are not reused.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = m_network->get(request);
    // Ties the reply to this object, as the manager that made it may live longer.
    reply->setParent(this);
    // The declared length stops an oversized download early; the buffered count stops one that
    // declares no length or a wrong one. Nothing is read before the end, so bytesAvailable()
    // covers all that has arrived.
    const auto tooLarge = [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        return (length.isValid() && length.toLongLong() > maximumBytes) || reply->bytesAvailable() > maximumBytes;
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge] {
        if (tooLarge())
            reply->abort();
    });
    connect(reply, &QIODevice::readyRead, reply, [reply, tooLarge] {
        if (tooLarge())
            reply->abort();
    });
    QPointer<QObject> target(receiver);
    QPointer<NowPlayingArtwork> self(this);
    // abort() also leads to finished, with an error set, so a download that was cut off gets its
    // null answer here.
    connect(reply, &QNetworkReply::finished, this, [self, reply, pixelSize, key, target, done, tooLarge] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || tooLarge()) {
            if (target)
                done(QImage());
            return;
        }
        const QByteArray bytes = reply->readAll();
        if (!self)
            return;
        self->whenDecoded(QtConcurrent::run([bytes, pixelSize] { return decode(bytes, pixelSize); }),
                          [self, target, key, done](const QImage &image) {
                              if (!self || !target)
                                  return;
                              self->remember(key, image);
                              done(image);
                          });
    });
}

void NowPlayingArtwork::whenDecoded(QFuture<QImage> decoding, std::function<void(const QImage &)> deliver)
{
    // The watcher belongs to this object: once it is gone, so is the answer
    // of a decode still running.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [watcher, deliver = std::move(deliver)] {
        // deleteLater() waits for the event loop, so the result can still be read on the next
        // line.
        watcher->deleteLater();
        deliver(watcher->result());
    });
    // Set after the connection, so that a decode that finishes quickly is not missed.
    watcher->setFuture(decoding);
}

QByteArray NowPlayingArtwork::readRegularFile(const QString &path)
{
    // Opened without waiting: a pipe or a device at the path is refused
    // rather than read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat status {};
    // Checks the open descriptor rather than the path, so the file tested is the file read.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        status.st_size <= maximumBytes) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            // read() may return less than asked or be interrupted by a signal, so it is repeated.
            // If the file shrank meanwhile, the loop stops early and the unfilled tail is cut off.
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    return bytes;
}

QImage NowPlayingArtwork::decode(const QByteArray &bytes, QSize pixelSize)
{
    if (bytes.isEmpty() || bytes.size() > maximumBytes || pixelSize.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(maximumAllocationMegabytes);
    // The size has to be known before read(), since the scaling is set on the reader. A format
    // that cannot tell it is decoded unscaled, within the allocation limit.
    const QSize original = reader.size();
    if (original.isValid() && !original.isEmpty()) {
        // Scaled to cover the shown square; never enlarged.
        const double scale = std::min(1.0, std::max(double(pixelSize.width()) / original.width(),
                                                    double(pixelSize.height()) / original.height()));
        // Covering takes the larger ratio: 1000x500 for 100x100 gives max(0.1, 0.2) = 0.2, so a
        // 200x100 picture.
        if (scale < 1.0)
            reader.setScaledSize(QSize(std::max(1, int(std::lround(original.width() * scale))),
                                       std::max(1, int(std::lround(original.height() * scale)))));
    }
    return reader.read();
}
