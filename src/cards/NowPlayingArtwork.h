#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// Loads the artwork of the now-playing hero without ever blocking the
// interface: files are opened and decoded on a worker (a path that names a
// pipe or a device is refused, not waited on), web artwork comes over
// https only, and every source is capped in bytes and decoded straight to
// the size it is shown at. Decoded pictures are kept for the next asks; a
// local file is asked for again when it changes on disk.
//
// Anything that cannot be shown (missing, not an image, too big, plain
// http, a failed download) answers with a null image: the placeholder.
class NowPlayingArtwork : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QImage &)>;

    static constexpr qint64 maximumBytes = 16 * 1024 * 1024;
    static constexpr int transferTimeoutMs = 15000;

    explicit NowPlayingArtwork(QNetworkAccessManager *network, QObject *parent = nullptr);

    // The picture of url scaled to cover pixelSize. Answers on the main
    // thread, at once from the cache or later; never after this object or
    // receiver is gone.
    void load(const QUrl &url, QSize pixelSize, QObject *receiver, Done done);

    // A cached picture, without loading; null when none is kept.
    QImage cached(const QUrl &url, QSize pixelSize) const;

    // Reads and decodes bytes to cover pixelSize; null for anything that is
    // not a picture or is too large. Runs on any thread.
    static QImage decode(const QByteArray &bytes, QSize pixelSize);
    // Reads a regular file of at most maximumBytes without blocking on
    // special files; empty on any failure. Runs on any thread.
    static QByteArray readRegularFile(const QString &path);

    static void clearCache();

private:
    QString cacheKey(const QUrl &url, QSize pixelSize) const;
    void remember(const QString &key, const QImage &image);
    void whenDecoded(QFuture<QImage> decoding, std::function<void(const QImage &)> deliver);
    void loadRemote(const QUrl &url, QSize pixelSize, const QString &key, QObject *receiver, Done done);

    QNetworkAccessManager *m_network;
};
