/*
 * Keeps decoded previews of files in memory and makes missing ones on a worker pool. request()
 * answers at once with what it has; a decode it starts fills the entry later, and updated() then
 * tells listeners to ask again. An entry records the size and modification time of its file, as
 * FileFactsCache gave them, and counts only while they match. m_bytes must follow each entry that
 * is filled, replaced or removed.
 */
#include "ThumbnailCache.h"

#include "FileFactsCache.h"
#include "core/WorkerPool.h"
#include "services/ImageDecoding.h"

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    // A static is initialised once, so the connection is made at the first call only.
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
    // Without facts no version can be matched, so every entry of the path goes.
    const std::optional<FileFacts> facts = FileFactsCache::shared().request(path);
    for (auto slot = m_entries.begin(); slot != m_entries.end();) {
        if (slot->path == path
            && (!facts || slot->size != facts->size || slot->modifiedMSecs != facts->modifiedMSecs)) {
            m_bytes -= bytesOf(*slot);
            slot = m_entries.erase(slot);
        } else {
            ++slot;
        }
    }
}

QImage ThumbnailCache::decodeSquare(const QString &path, int pixels)
{
    // A regular file within the cap only, opened without waiting: a pipe
    // put in its place since it was looked at is not read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat status {};
    QFile file;
    // The tests run left to right, so the QFile takes over the descriptor only for an accepted
    // file and closes it when destroyed.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maximumFileBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return ImageDecoding::decodeCovering(&file, pixels);
}

ThumbnailCache::Entry ThumbnailCache::request(const QString &path, int pixels)
{
    const std::optional<FileFacts> facts = FileFactsCache::shared().request(path);
    // Nothing is stored or started without facts; a later change reported by FileFactsCache
    // reaches listeners through updated().
    if (!facts)
        return Entry{};
    if (facts->kind != FileFacts::Kind::regularFile || facts->size > maximumFileBytes)
        return Entry{State::failed, {}};
    const QString key = path + u'|' + QString::number(pixels);
    const auto found = m_entries.find(key);
    // This also matches a decode still running or one that failed, so neither is started again for
    // the same version.
    if (found != m_entries.end() && found->size == facts->size && found->modifiedMSecs == facts->modifiedMSecs) {
        found->lastUse = ++m_uses;
        return Entry{found->state, found->image};
    }
    // New, or the file changed since it was decoded.
    if (found != m_entries.end())
        m_bytes -= bytesOf(*found);
    Slot slot;
    slot.path = path;
    slot.size = facts->size;
    slot.modifiedMSecs = facts->modifiedMSecs;
    slot.generation = ++m_generation;
    slot.lastUse = ++m_uses;
    // Copied for the lambda, which uses it to tell its own slot from a newer one under the same
    // key.
    const quint64 generation = slot.generation;
    m_entries.insert(key, slot);
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key, path, generation] {
        watcher->deleteLater();
        const auto decoded = m_entries.find(key);
        // Evicted, cleared or decoded again for a newer version: the
        // picture belongs to nobody.
        if (decoded == m_entries.end() || decoded->generation != generation)
            return;
        const QImage image = watcher->result();
        decoded->state = image.isNull() ? State::failed : State::ready;
        decoded->image = image;
        m_bytes += bytesOf(*decoded);
        evictIfNeeded();
        Q_EMIT updated(path);
    });
    watcher->setFuture(QtConcurrent::run(&WorkerPool::shared(), m_decoder, path, pixels));
    // The new entry counts towards the entry limit before it has a picture. Its lastUse is the
    // highest, so older entries go first.
    evictIfNeeded();
    return Entry{};
}

void ThumbnailCache::clear()
{
    // Decodes still running find no entry of their generation and are dropped; m_generation keeps
    // counting, so they cannot match a later one.
    m_entries.clear();
    m_bytes = 0;
}

void ThumbnailCache::evictIfNeeded()
{
    // Each round removes the entry with the smallest lastUse, until both limits hold.
    while (m_entries.size() > maximumEntries || m_bytes > maximumBytes) {
        auto oldest = m_entries.begin();
        for (auto each = m_entries.begin(); each != m_entries.end(); ++each) {
            if (each->lastUse < oldest->lastUse)
                oldest = each;
        }
        if (oldest == m_entries.end())
            return;
        m_bytes -= bytesOf(*oldest);
        m_entries.erase(oldest);
    }
}
