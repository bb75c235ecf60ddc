#include "cards/soundscapes/NowPlayingArtwork.h"

#include "core/WorkerPool.h"
#include "platform/HttpClient.h"
#include "services/ImageDecoding.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace {

// A decoded picture and, for a local file, the version it was read from (a
// file that is no picture is kept too, as a null image, so it is not read
// again until it changes).
struct Picture
{
    QImage image;
    std::optional<NowPlayingArtwork::FileVersion> version;
};

// Decoded pictures, shared by every hero of the process; main thread only.
QCache<QString, Picture> &cache()
{
    static QCache<QString, Picture> pictures(24);
    return pictures;
}

constexpr int maximumAllocationMegabytes = 64;

} // namespace

NowPlayingArtwork::NowPlayingArtwork(HttpClient *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

void NowPlayingArtwork::clearCache()
{
    cache().clear();
}

QString NowPlayingArtwork::cacheKey(const QUrl &url, QSize pixelSize)
{
    return QStringLiteral("%1x%2 ").arg(pixelSize.width()).arg(pixelSize.height()) + url.toString(QUrl::FullyEncoded);
}

QImage NowPlayingArtwork::cached(const QUrl &url, QSize pixelSize) const
{
    if (const Picture *picture = cache().object(cacheKey(url, pixelSize)))
        return picture->image;
    return {};
}

void NowPlayingArtwork::remember(const QString &key, const QImage &image, std::optional<FileVersion> version)
{
    if (!image.isNull() || version)
        cache().insert(key, new Picture{image, version});
}

struct NowPlayingArtwork::FileRead
{
    std::optional<FileVersion> version;
    QImage image;
    bool unchanged = false;
};

void NowPlayingArtwork::load(const QUrl &url, QSize pixelSize, QObject *receiver, Done done)
{
    const QString key = cacheKey(url, pixelSize);
    if (url.isLocalFile()) {
        loadFile(url, pixelSize, key, receiver, std::move(done));
        return;
    }
    if (const Picture *picture = cache().object(key)) {
        done(picture->image);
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
    if (scheme == u"data") {
        // Even the address's text is made on the worker: it may be megabytes.
        // Its length refuses bytes over the cap before any is decoded.
        whenDecoded(QtConcurrent::run(&WorkerPool::shared(), [url, pixelSize] {
            const auto inlined = NowPlayingDiscovery::inlineArtwork(url.toString(QUrl::FullyEncoded));
            return inlined ? decode(inlined->first, pixelSize) : QImage();
        }), deliver);
        return;
    }
    if (scheme == u"https" && m_network) {
        loadRemote(url, pixelSize, key, receiver, done);
        return;
    }
    // Plain http and every other kind of address: the placeholder.
    done(QImage());
}

void NowPlayingArtwork::loadFile(const QUrl &url, QSize pixelSize, const QString &key, QObject *receiver, Done done)
{
    // Even whether the file changed is asked on the worker: a file on a
    // stalled mount must not stall the interface.
    const Picture *known = cache().object(key);
    const std::optional<FileVersion> knownVersion = known ? known->version : std::nullopt;
    const QImage knownImage = known ? known->image : QImage();
    const QString path = url.toLocalFile();
    QPointer<QObject> target(receiver);
    QPointer<NowPlayingArtwork> self(this);
    auto *watcher = new QFutureWatcher<FileRead>(this);
    connect(watcher, &QFutureWatcher<FileRead>::finished, this,
            [watcher, self, target, key, knownImage, done = std::move(done)] {
                watcher->deleteLater();
                const FileRead read = watcher->result();
                if (!self || !target)
                    return;
                if (read.unchanged) {
                    done(knownImage);
                    return;
                }
                self->remember(key, read.image, read.version);
                done(read.image);
            });
    watcher->setFuture(QtConcurrent::run(&WorkerPool::shared(), [path, pixelSize, knownVersion] {
        FileRead read;
        read.version = regularFileVersion(path);
        if (!read.version)
            return read;
        if (read.version == knownVersion) {
            read.unchanged = true;
            return read;
        }
        read.image = decode(readRegularFile(path, *read.version), pixelSize);
        return read;
    }));
}

void NowPlayingArtwork::loadRemote(const QUrl &url, QSize pixelSize, const QString &key, QObject *receiver, Done done)
{
    HttpRequest request{url};
    request.transferTimeoutMs = transferTimeoutMs;
    // An address a media player named: nothing of the session goes with it.
    request.anonymous = true;
    HttpClient::Limits limits;
    limits.maximumBodyBytes = maximumBytes;
    limits.acceptHeaders = [](const HttpResponse &head) { return head.declaredLength <= maximumBytes; };
    QPointer<QObject> target(receiver);
    QPointer<NowPlayingArtwork> self(this);
    m_network->get(request, this, limits, [self, pixelSize, key, target, done](HttpResponse response) {
        if (response.transportError || response.stoppedEarly || !response.isSuccessStatus()) {
            if (target)
                done(QImage());
            return;
        }
        self->whenDecoded(QtConcurrent::run(&WorkerPool::shared(),
                                            [bytes = std::move(response.body), pixelSize] { return decode(bytes, pixelSize); }),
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
        watcher->deleteLater();
        deliver(watcher->result());
    });
    watcher->setFuture(decoding);
}

std::optional<NowPlayingArtwork::FileVersion> NowPlayingArtwork::regularFileVersion(const QString &path)
{
    // Looked at before anything is opened: opening a device can do
    // something, and a pipe or a huge file is never artwork.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0
        || status.st_size > maximumBytes)
        return std::nullopt;
    return FileVersion{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                       qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

QByteArray NowPlayingArtwork::readRegularFile(const QString &path, const FileVersion &version)
{
    // Opened without waiting, and read only when it is still the file that
    // was looked at (it may have been swapped for a pipe in between).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && quint64(status.st_dev) == version.device
        && quint64(status.st_ino) == version.inode && status.st_size > 0 && status.st_size <= maximumBytes) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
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
    const QSize original = reader.size();
    // A picture that declares more pixels than any real one is refused
    // before decoding; one whose size is unknown is left to the
    // allocation limit.
    if (original.isValid() && qint64(original.width()) * original.height() > ImageDecoding::maximumPixels)
        return {};
    if (original.isValid() && !original.isEmpty()) {
        // Scaled to cover the shown square; never enlarged.
        const double scale = std::min(1.0, std::max(double(pixelSize.width()) / original.width(),
                                                    double(pixelSize.height()) / original.height()));
        if (scale < 1.0)
            reader.setScaledSize(QSize(std::max(1, int(std::lround(original.width() * scale))),
                                       std::max(1, int(std::lround(original.height() * scale)))));
    }
    return reader.read();
}
