#pragma once

#include "services/NowPlayingDiscovery.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>

#include <functional>
#include <optional>

class HttpClient;

// Loads the artwork of the now-playing hero without ever blocking the
// interface: files are looked at, opened and decoded on a worker (a path
// that names anything but a regular file within the size cap is refused
// before it is opened), web artwork comes over https only, and every
// source is capped in bytes and decoded straight to the size it is shown
// at. Decoded pictures are kept for the next asks; a local file is read
// again only when it changed on disk.
//
// Anything that cannot be shown (missing, not an image, too big, plain
// http, a failed download) answers with a null image: the placeholder.
class NowPlayingArtwork : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QImage &)>;

    static constexpr qint64 maximumBytes = NowPlayingDiscovery::maximumArtworkBytes;
    static constexpr int transferTimeoutMs = 15000;

    explicit NowPlayingArtwork(HttpClient *network, QObject *parent = nullptr);

    // The picture of url scaled to cover pixelSize. Answers on the main
    // thread, at once from the cache (a local file: once the worker saw it
    // unchanged) or later; never after this object or receiver is gone.
    void load(const QUrl &url, QSize pixelSize, QObject *receiver, Done done);

    // A cached picture, without loading; null when none is kept.
    QImage cached(const QUrl &url, QSize pixelSize) const;

    // Reads and decodes bytes to cover pixelSize; null for anything that is
    // not a picture or is too large. Runs on any thread.
    static QImage decode(const QByteArray &bytes, QSize pixelSize);
    // What a local file is on disk; equal for an unchanged file.
    struct FileVersion
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        friend bool operator==(const FileVersion &, const FileVersion &) = default;
    };
    // The version of a regular file of at most maximumBytes; none for
    // anything else, which is then never opened. Runs on any thread.
    static std::optional<FileVersion> regularFileVersion(const QString &path);
    // Reads that version of the file, opened without waiting on it; empty
    // when the file is no longer what was looked at. Runs on any thread.
    static QByteArray readRegularFile(const QString &path, const FileVersion &version);

    static void clearCache();

private:
    struct FileRead;

    static QString cacheKey(const QUrl &url, QSize pixelSize);
    void remember(const QString &key, const QImage &image, std::optional<FileVersion> version = std::nullopt);
    void loadFile(const QUrl &url, QSize pixelSize, const QString &key, QObject *receiver, Done done);
    void whenDecoded(QFuture<QImage> decoding, std::function<void(const QImage &)> deliver);
    void loadRemote(const QUrl &url, QSize pixelSize, const QString &key, QObject *receiver, Done done);

    HttpClient *m_network;
};
