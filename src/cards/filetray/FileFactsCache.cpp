/*
 * Remembers facts about files by path and renews them on a worker pool. request() answers from the
 * map and starts a look only for an unknown path. refresh() runs look() on a worker, and a future
 * watcher brings the result back to the cache's own thread, where changed() tells of a difference.
 * The map is touched on that thread only, so it needs no lock.
 */
#include "cards/filetray/FileFactsCache.h"

#include "core/WorkerPool.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QMimeDatabase>
#include <QtConcurrent>

#include <algorithm>

FileFactsCache &FileFactsCache::shared()
{
    static FileFactsCache cache;
    return cache;
}

// Runs on a worker, so it touches no member and gets its own copies of the path and the known
// facts.
FileFacts FileFactsCache::look(const QString &path, const std::optional<FileFacts> &known)
{
    FileFacts facts;
    const QFileInfo info(path);
    if (info.exists()) {
        facts.kind = info.isFile()  ? FileFacts::Kind::regularFile
                   : info.isDir()   ? FileFacts::Kind::folder
                                    : FileFacts::Kind::other;
        facts.size = info.size();
        facts.modifiedMSecs = info.lastModified().toMSecsSinceEpoch();
    }
    // A file still missing matches too, its size and time both staying 0, so its type is not
    // looked up again.
    if (known && known->sameVersion(facts)) {
        facts.mimeName = known->mimeName;
        facts.iconName = known->iconName;
        facts.genericIconName = known->genericIconName;
        return facts;
    }
    const QMimeDatabase types;
    QMimeType type;
    switch (facts.kind) {
    case FileFacts::Kind::regularFile:
        // By name, then by the first bytes when the name does not tell.
        type = types.mimeTypeForFile(info);
        break;
    case FileFacts::Kind::folder:
        type = types.mimeTypeForName(QStringLiteral("inode/directory"));
        break;
    case FileFacts::Kind::other:
        // A pipe, a device or a socket: never opened.
        type = types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        break;
    case FileFacts::Kind::missing:
        type = types.mimeTypeForName(QStringLiteral("application/octet-stream"));
        break;
    }
    facts.mimeName = type.name();
    facts.iconName = type.iconName();
    facts.genericIconName = type.genericIconName();
    return facts;
}

std::optional<FileFacts> FileFactsCache::request(const QString &path)
{
    const auto found = m_entries.find(path);
    if (found == m_entries.end()) {
        refresh(path);
        return std::nullopt;
    }
    // A running count instead of a clock gives each use its own rank for eviction.
    found->lastUse = ++m_uses;
    return found->facts;
}

void FileFactsCache::refresh(const QString &path)
{
    Entry &entry = m_entries[path];
    entry.lastUse = ++m_uses;
    // A look under way serves this caller too; only the last use is brought up to date.
    if (entry.looking)
        return;
    entry.looking = true;
    ++m_looksStarted;
    // The counter is shared by all paths, so an entry made anew never repeats the number of a
    // forgotten one.
    const quint64 generation = entry.generation = ++m_generation;
    auto *watcher = new QFutureWatcher<FileFacts>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path, generation] {
        watcher->deleteLater();
        const auto found = m_entries.find(path);
        // Forgotten meanwhile (or looked at again after that): dropped.
        if (found == m_entries.end() || found->generation != generation)
            return;
        found->looking = false;
        const FileFacts facts = watcher->result();
        const bool differs = found->facts != facts;
        // Stored before the signal, so a slot calling request() gets the new facts. The iterator
        // is not used after it, as a slot may change the map.
        found->facts = facts;
        if (differs)
            Q_EMIT changed(path);
    });
    // Set after connecting, so the finish cannot be missed.
    watcher->setFuture(QtConcurrent::run(&WorkerPool::shared(), &FileFactsCache::look, path, entry.facts));
    evictIfNeeded();
}

void FileFactsCache::evictIfNeeded()
{
    // Often one entry goes per call, but more may be over the limit if earlier calls found all of
    // them busy. The entry just refreshed is marked as looking and stays.
    while (m_entries.size() > maximumEntries) {
        auto oldest = m_entries.end();
        for (auto each = m_entries.begin(); each != m_entries.end(); ++each) {
            if (!each->looking && (oldest == m_entries.end() || each->lastUse < oldest->lastUse))
                oldest = each;
        }
        if (oldest == m_entries.end())
            return; // every entry is being looked at; they settle soon
        m_entries.erase(oldest);
    }
}
