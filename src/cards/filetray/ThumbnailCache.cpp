#include "cards/filetray/ThumbnailCache.h"

#include "cards/filetray/FileFactsCache.h"

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    static const QMetaObject::Connection followsFiles =
        connect(&FileFactsCache::shared(), &FileFactsCache::changed, &cache, [](const QString &path) {
            cache.forgetOtherVersions(path);
            Q_EMIT cache.updated(path);
        });
    Q_UNUSED(followsFiles);
    return cache;
}

// A file changed: its pictures of the old version go, and a decode of it
// still under way delivers nothing.
void ThumbnailCache::forgetOtherVersions(const QString &path)
{
    const std::optional<FileFacts> facts = FileFactsCache::shared().request(path);
    for (auto slot = m_entries.begin(); slot != m_entries.end();) {
        if (slot->path == path
            && (!facts || slot->size != facts->size || slot->modifiedMSecs != facts->modifiedMSecs))
            slot = drop(slot);
        else
            ++slot;
    }
}

QImage ThumbnailCache::decodeSquare(const QString &path, int pixels)
{
    return ImageDecoding::decodeFileCovering(path, QSize(pixels, pixels));
}

ThumbnailCache::Entry ThumbnailCache::request(const QString &path, int pixels, const QObject *asker)
{
    const std::optional<FileFacts> facts = FileFactsCache::shared().request(path);
    if (!facts)
        return Entry{};
    if (facts->kind != FileFacts::Kind::regularFile || facts->size > maximumFileBytes)
        return Entry{State::failed, {}};
    const QString key = path + u'|' + QString::number(pixels);
    auto found = m_entries.find(key);
    if (found != m_entries.end() && found->size == facts->size && found->modifiedMSecs == facts->modifiedMSecs) {
        found->lastUse = ++m_uses;
        if (found->state == State::pending && asker && !found->askers.contains(asker))
            found->askers.append(asker);
        return Entry{found->state, found->image};
    }
    // New, or the file changed since it was decoded.
    if (found != m_entries.end())
        drop(found);
    Slot slot;
    slot.path = path;
    slot.size = facts->size;
    slot.modifiedMSecs = facts->modifiedMSecs;
    slot.generation = ++m_generation;
    slot.lastUse = ++m_uses;
    if (asker)
        slot.askers.append(asker);
    const quint64 generation = slot.generation;
    // The version is part of what is asked for: a decode of the file as it
    // was never answers for the file as it is.
    const QString variant = QStringLiteral("%1|%2|%3").arg(pixels).arg(slot.size).arg(slot.modifiedMSecs);
    slot.ticket = ImageDecodeQueue::shared().request(
        path, variant, [decoder = m_decoder, path, pixels] { return decoder(path, pixels); }, this,
        [this, key, path, generation](const QImage &image) {
            const auto decoded = m_entries.find(key);
            // Evicted, cleared or decoded again for a newer version: the
            // picture belongs to nobody.
            if (decoded == m_entries.end() || decoded->generation != generation)
                return;
            decoded->state = image.isNull() ? State::failed : State::ready;
            decoded->image = image;
            decoded->ticket = 0;
            decoded->askers.clear();
            m_bytes += bytesOf(*decoded);
            evictIfNeeded();
            Q_EMIT updated(path);
        });
    m_entries.insert(key, slot);
    evictIfNeeded();
    return Entry{};
}

void ThumbnailCache::withdraw(const QObject *asker)
{
    for (auto slot = m_entries.begin(); slot != m_entries.end();) {
        // Only a picture that views asked for, and that no view waits for
        // any more, is given up.
        if (slot->state == State::pending && slot->askers.removeAll(asker) > 0 && slot->askers.isEmpty())
            slot = drop(slot);
        else
            ++slot;
    }
}

QHash<QString, ThumbnailCache::Slot>::iterator ThumbnailCache::drop(QHash<QString, Slot>::iterator slot)
{
    if (slot->ticket)
        ImageDecodeQueue::shared().withdraw(slot->ticket);
    m_bytes -= bytesOf(*slot);
    return m_entries.erase(slot);
}

void ThumbnailCache::clear()
{
    for (const Slot &slot : std::as_const(m_entries)) {
        if (slot.ticket)
            ImageDecodeQueue::shared().withdraw(slot.ticket);
    }
    m_entries.clear();
    m_bytes = 0;
}

void ThumbnailCache::evictIfNeeded()
{
    while (m_entries.size() > maximumEntries || m_bytes > maximumBytes) {
        auto oldest = m_entries.begin();
        for (auto each = m_entries.begin(); each != m_entries.end(); ++each) {
            if (each->lastUse < oldest->lastUse)
                oldest = each;
        }
        if (oldest == m_entries.end())
            return;
        drop(oldest);
    }
}
