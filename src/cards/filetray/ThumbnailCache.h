#pragma once

#include "services/ImageDecodeQueue.h"
#include "services/ImageDecoding.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>

#include <functional>

// Small pictures of image files for the cards' rows: decoded on Amvo's
// workers, scaled down while decoding to the size shown, and kept per file
// version (path, size, modification time, as FileFactsCache last saw
// them) and size shown, so building a row again decodes nothing. Bounded
// in entries and in bytes; the longest unused go first. Asking never
// touches the file system. A picture still pending that every view asking
// for it has withdrawn from (hidden or gone) is not decoded. Main thread.
class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    static ThumbnailCache &shared();

    static constexpr qsizetype maximumEntries = 96;
    static constexpr qsizetype maximumBytes = 24 * 1024 * 1024;
    // A file larger than this gets no picture (its type icon instead).
    static constexpr qint64 maximumFileBytes = ImageDecoding::maximumFileBytes;

    enum class State { pending, ready, failed };
    struct Entry
    {
        State state = State::pending;
        QImage image;
    };

    // The picture of the file filling a square of pixels: pending while
    // the file is looked at and decoded (updated() follows), failed for a
    // file that is gone, no picture or too large. A view that asks names
    // itself, and withdraws when it hides or goes.
    Entry request(const QString &path, int pixels, const QObject *asker = nullptr);
    void withdraw(const QObject *asker);

    qsizetype entryCount() const { return m_entries.size(); }
    qsizetype byteCount() const { return m_bytes; }

    // Decodes the file scaled to cover a square of pixels, cropped to it;
    // a null image when it cannot be read. Safe on any thread.
    static QImage decodeSquare(const QString &path, int pixels);

    // Tests put a decoder of their own in, to decide when decodes end.
    using Decoder = std::function<QImage(const QString &path, int pixels)>;
    void setDecoder(Decoder decoder) { m_decoder = decoder ? std::move(decoder) : Decoder(&decodeSquare); }
    // Forgets every picture (decodes under way deliver nothing).
    void clear();

Q_SIGNALS:
    void updated(const QString &path);

private:
    struct Slot
    {
        QString path;
        State state = State::pending;
        QImage image;
        qint64 size = 0;
        qint64 modifiedMSecs = 0;
        quint64 generation = 0;
        quint64 lastUse = 0;
        // While pending: the decode and the views waiting for it.
        ImageDecodeQueue::Ticket ticket = 0;
        QList<const QObject *> askers;
    };
    static qsizetype bytesOf(const Slot &slot) { return slot.image.sizeInBytes(); }
    // Takes a slot out, with its decode when one is still pending.
    QHash<QString, Slot>::iterator drop(QHash<QString, Slot>::iterator slot);
    void evictIfNeeded();
    void forgetOtherVersions(const QString &path);

    QHash<QString, Slot> m_entries;
    qsizetype m_bytes = 0;
    quint64 m_generation = 0;
    quint64 m_uses = 0;
    Decoder m_decoder = &decodeSquare;
};
