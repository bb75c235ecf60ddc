/*
 * Turns inotify events into a set of changed file paths, or into one flag saying that anything may
 * have changed. setFolders keeps two hashes that mirror each other, descriptor to folder and
 * folder to descriptor, and collect uses them to name what it reads. Changes go out two ways:
 * readChanges signals them when the socket notifier fires, and takeChanges hands over what has
 * gathered in m_untaken. The mutex covers the hashes, the queue and m_untaken.
 */
#include "CalendarFolderWatcher.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSet>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// What a writer does to a folder and its files: IN_MODIFY comes with every
// write in place, IN_CLOSE_WRITE when the writer is done.
constexpr quint32 folderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

} // namespace

CalendarFolderWatcher::CalendarFolderWatcher(QObject *parent) : QObject(parent)
{
    // Non-blocking, because collect reads until the queue is empty and would otherwise hang on its
    // last read.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CalendarFolderWatcher::readChanges);
    }
}

CalendarFolderWatcher::~CalendarFolderWatcher()
{
    // The notifier goes first, so that it does not watch a descriptor already closed.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList CalendarFolderWatcher::folders() const
{
    QMutexLocker locker(&m_mutex);
    QStringList result = m_watchOfFolder.keys();
    if (m_fallback)
        result += m_fallback->directories();
    // Hash keys come in no fixed order; sorting makes the result comparable between calls.
    result.sort();
    return result;
}

// A folder held by the fallback gives false, and an empty list gives true.
bool CalendarFolderWatcher::watchesEveryFileOf(const QStringList &folders) const
{
    QMutexLocker locker(&m_mutex);
    for (const QString &folder : folders) {
        if (!m_watchOfFolder.contains(folder))
            return false;
    }
    return true;
}

CalendarFolderWatcher::Changes CalendarFolderWatcher::takeChanges()
{
    QMutexLocker locker(&m_mutex);
    // What is drained here is no longer in the queue for readChanges to signal, so the caller has
    // to act on the answer.
    collect();
    return std::exchange(m_untaken, Changes{});
}

void CalendarFolderWatcher::setFolders(const QStringList &folders)
{
    QMutexLocker locker(&m_mutex);
    // Whatever happened before a folder was watched was never heard.
    m_untaken.everything = true;
    const QSet<QString> wanted(folders.cbegin(), folders.cend());
    for (auto watch = m_watchOfFolder.begin(); watch != m_watchOfFolder.end();) {
        if (wanted.contains(watch.key())) {
            ++watch;
            continue;
        }
        ::inotify_rm_watch(m_fd, watch.value());
        // With the descriptor forgotten, events still queued for it find no folder in collect and
        // name no file.
        m_folderOfWatch.remove(watch.value());
        watch = m_watchOfFolder.erase(watch);
    }
    if (m_fallback) {
        const QStringList polled = m_fallback->directories();
        for (const QString &folder : polled) {
            if (!wanted.contains(folder))
                m_fallback->removePath(folder);
        }
    }
    for (const QString &folder : folders) {
        // A folder the fallback already holds stays there as long as it is wanted.
        if (m_watchOfFolder.contains(folder) || (m_fallback && m_fallback->directories().contains(folder)))
            continue;
        const int watch = m_fd >= 0 ? ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), folderMask) : -1;
        if (watch >= 0) {
            // A folder renamed onto one watched already shares its watch.
            m_watchOfFolder.remove(m_folderOfWatch.value(watch));
            m_folderOfWatch.insert(watch, folder);
            m_watchOfFolder.insert(folder, watch);
            continue;
        }
        // Only a missing inotify instance or exhausted watches or memory lead to the fallback.
        // After other errors the folder stays unwatched and is absent from folders().
        if (m_fd >= 0 && errno != ENOSPC && errno != ENOMEM)
            continue; // gone, or not a folder
        if (!m_fallback) {
            m_fallback = new QFileSystemWatcher(this);
            connect(m_fallback, &QFileSystemWatcher::directoryChanged, this, &CalendarFolderWatcher::foldersChanged);
        }
        m_fallback->addPath(folder);
    }
}

void CalendarFolderWatcher::readChanges()
{
    Changes heard;
    {
        QMutexLocker locker(&m_mutex);
        heard = collect();
    }
    // Signals go out after the lock is released: a slot that calls takeChanges directly would
    // otherwise deadlock on the non-recursive mutex. Only this round's changes are signalled,
    // while m_untaken keeps them for takeChanges.
    if (heard.everything)
        Q_EMIT foldersChanged();
    else if (!heard.files.isEmpty())
        Q_EMIT filesChanged(QStringList(heard.files.cbegin(), heard.files.cend()));
}

CalendarFolderWatcher::Changes CalendarFolderWatcher::collect()
{
    Changes heard;
    if (m_fd < 0)
        return heard;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            // Records vary in length, as the name is padded: "a.ics" takes 16 bytes after the
            // 16-byte header, so the next record starts 32 bytes on.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            // An overflow record belongs to no watch, so it is handled before the folder lookup.
            if (event->mask & IN_Q_OVERFLOW) {
                heard.everything = true;
                continue;
            }
            const QString folder = m_folderOfWatch.value(event->wd);
            // The kernel has dropped this watch. The folder is looked up by descriptor, so a late
            // record of a watch that setFolders removed gives an empty name and leaves a newer
            // watch of the same path alone.
            if (event->mask & IN_IGNORED) {
                m_watchOfFolder.remove(folder);
                m_folderOfWatch.remove(event->wd);
                heard.everything = true;
                continue;
            }
            if (folder.isEmpty())
                continue;
            // Subfolders, and records without a name, which concern the watched folder itself,
            // cannot be told as a changed file.
            if ((event->mask & (IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF)) || event->len == 0) {
                heard.everything = true;
                continue;
            }
            heard.files.insert(folder + u'/' + QFile::decodeName(event->name));
        }
    }
    m_untaken.everything = m_untaken.everything || heard.everything;
    m_untaken.files.unite(heard.files);
    return heard;
}
