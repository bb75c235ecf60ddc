#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>

class QFileSystemWatcher;
class QSocketNotifier;

// Watches calendar folders for every change a writer can make to their
// files: made, removed, renamed, and written in place (appended or
// rewritten without a rename), which a watch of the folder alone through
// QFileSystemWatcher never reports. One inotify watch per folder, none per
// file, so a folder of tens of thousands of files costs one watch; the
// changed files are named, so a reader can read only them.
class CalendarFolderWatcher final : public QObject
{
    Q_OBJECT
public:
    explicit CalendarFolderWatcher(QObject *parent = nullptr);
    ~CalendarFolderWatcher() override;

    // Watches exactly these folders from now on.
    void setFolders(const QStringList &folders);
    QStringList folders() const;

    // What changed since the last call, from any thread: the files by
    // path, or everything (the watched folders changed, or changes were
    // lost). The kernel's queue is read here too, so a change made before
    // the call is in its answer even while the main thread is busy.
    struct Changes
    {
        QSet<QString> files;
        bool everything = false;
    };
    Changes takeChanges();
    // Whether each of these folders is watched for every change to its
    // files, by inotify (not by Qt's watcher, which names no file).
    bool watchesEveryFileOf(const QStringList &folders) const;

Q_SIGNALS:
    // Files of a watched folder changed, by path (each path once per
    // signal). Written files are reported while they are written too: a
    // reader that looks at once may see a file half written, and is told
    // again when it is whole.
    void filesChanged(const QStringList &paths);
    // A folder was made, removed or renamed in a watched folder, a watched
    // folder itself went, or changes were lost: anything may have changed.
    void foldersChanged();

private:
    void readChanges();
    // Reads the kernel's queue into the changes not yet taken; m_mutex held.
    Changes collect();

    mutable QMutex m_mutex;
    Changes m_untaken;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_folderOfWatch;
    QHash<QString, int> m_watchOfFolder;
    // Where inotify cannot watch a folder (no instance, or the user's
    // watches are used up), Qt's watcher does, by polling if it must; its
    // changes name no file.
    QFileSystemWatcher *m_fallback = nullptr;
};
