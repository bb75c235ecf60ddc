/*
 * Keeps parsed calendar data per path, bound to the identity of the file it was read from. A
 * reader takes identityOf, asks for the events or reminders under that identity, and on a miss
 * stores what it parsed under the same one. One mutex guards the hash, and results leave as
 * copies, so a caller holds no reference into it.
 */
#include "CalendarFileCache.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

std::optional<CalendarFileCache::Identity> CalendarFileCache::identityOf(const QString &path)
{
    struct stat status {};
    // stat follows links, so a link to a regular file passes, while a folder, a pipe or a failed
    // stat gives nothing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    Identity identity;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
    // Seconds and nanoseconds join into one count: 2 s and 5 ns become 2,000,000,005.
    identity.modified = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    identity.changed = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return identity;
}

// Only the identity is compared here, not the window: the caller must check from and to in the
// result.
std::optional<CalendarFileCache::Events> CalendarFileCache::events(const QString &path,
                                                                   const Identity &identity) const
{
    QMutexLocker locker(&m_mutex);
    const auto found = m_entries.constFind(path);
    if (found == m_entries.cend() || found->identity != identity)
        return std::nullopt;
    return found->events;
}

std::optional<QList<EventStoreReminder>> CalendarFileCache::reminders(const QString &path,
                                                                      const Identity &identity) const
{
    QMutexLocker locker(&m_mutex);
    const auto found = m_entries.constFind(path);
    if (found == m_entries.cend() || found->identity != identity)
        return std::nullopt;
    return found->reminders;
}

// Call with m_mutex held, and use the reference before releasing it. A changed identity drops both
// answers at once, so events and reminders of different file states never share an entry;
// lastEvents is carried over.
CalendarFileCache::Entry &CalendarFileCache::entryFor(const QString &path, const Identity &identity)
{
    Entry &entry = m_entries[path];
    if (entry.identity != identity)
        entry = Entry{identity, std::nullopt, std::nullopt, std::move(entry.lastEvents)};
    return entry;
}

void CalendarFileCache::setEvents(const QString &path, const Identity &identity, Events events)
{
    QMutexLocker locker(&m_mutex);
    Entry &entry = entryFor(path, identity);
    // Copied before the move below empties the argument.
    entry.lastEvents = events;
    entry.events = std::move(events);
}

std::optional<CalendarFileCache::Events> CalendarFileCache::lastEvents(const QString &path) const
{
    QMutexLocker locker(&m_mutex);
    const auto found = m_entries.constFind(path);
    return found == m_entries.cend() ? std::nullopt : found->lastEvents;
}

void CalendarFileCache::setReminders(const QString &path, const Identity &identity,
                                     QList<EventStoreReminder> reminders)
{
    QMutexLocker locker(&m_mutex);
    entryFor(path, identity).reminders = std::move(reminders);
}

void CalendarFileCache::keepOnly(const QList<QString> &paths)
{
    // An empty list drops every entry.
    const QSet<QString> kept(paths.cbegin(), paths.cend());
    QMutexLocker locker(&m_mutex);
    m_entries.removeIf([&](const auto &entry) { return !kept.contains(entry.key()); });
}

void CalendarFileCache::forgetAnswers()
{
    QMutexLocker locker(&m_mutex);
    for (Entry &entry : m_entries) {
        entry.events.reset();
        entry.reminders.reset();
    }
}

void CalendarFileCache::clear()
{
    QMutexLocker locker(&m_mutex);
    m_entries.clear();
}
