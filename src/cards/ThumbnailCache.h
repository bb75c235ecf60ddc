#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>

// Small pictures of image files for the cards' rows: decoded off the main
// thread, scaled down while decoding to the size shown, and kept by file,
// modification time and size, so building a row again decodes nothing.
class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    static ThumbnailCache &shared();

    enum class State { pending, ready, failed };
    struct Entry
    {
        State state = State::pending;
        QImage image;
    };

    // The picture of the file filling a square of pixels; pending while it
    // is decoded (ready() follows), failed for a file that is gone or no
    // image.
    Entry request(const QString &path, int pixels);

    // Decodes the file scaled to cover a square of pixels, cropped to it;
    // a null image when it cannot be read. Safe on any thread.
    static QImage decodeSquare(const QString &path, int pixels);

Q_SIGNALS:
    void ready(const QString &path);

private:
    QString key(const QString &path, int pixels) const;

    QHash<QString, Entry> m_entries;
};
