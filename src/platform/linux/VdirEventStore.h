#pragma once

#include "CalendarFileCache.h"
#include "CalendarFolderWatcher.h"
#include "CalendarReadBudget.h"
#include "core/SerialQueue.h"
#include "platform/EventStore.h"

#include <QElapsedTimer>
#include <QMutex>

#include <atomic>
#include <memory>

class Preferences;

// The user's calendars as a vdir tree, the layout that vdirsyncer, khal and
// todoman share: the root holds one folder per calendar, each calendar one
// iCalendar file per event or to-do (or an export of many). The application
// may use the store when the root exists and can be read; reminders may
// also start without it, as the first one makes the root and a list.
//
// Everything that touches the disk (the access check, listing the folders
// to watch, reading) runs on the store's own queue, never on the main
// thread: the root may lie on a mount that stalls.
class VdirEventStore final : public EventStore
{
    Q_OBJECT
public:
    // The preference that names another root than the default.
    static inline const QString rootPreferenceKey = QStringLiteral("calendarFolderPath");
    // A calendar file larger than this is not read: an export of many years
    // of a busy calendar is a few tens of megabytes.
    static constexpr qint64 maximumFileSize = 128LL * 1024 * 1024;
    // The list the first reminder makes when no list holds to-dos.
    static inline const QString newReminderListName = QStringLiteral("Reminders");

    explicit VdirEventStore(Preferences &preferences, QObject *parent = nullptr);
    ~VdirEventStore() override;

    // $XDG_DATA_HOME/calendars.
    static QString defaultRoot();
    QString root() const;

    bool hasAccess() const override;
    void checkAccess(QObject *context, std::function<void(bool)> done) override;
    std::optional<QString> accessFolder() const override { return root(); }
    QList<EventStoreEvent> events(const QDateTime &from, const QDateTime &to) const override;
    // Files up to this size are read before any larger one that has to be
    // parsed again, and their events are given at once: an export of
    // years takes a while to read, and the events of the other files do
    // not wait for it.
    static constexpr qint64 quickFileSize = 1024 * 1024;

    // The occurrences with what the read left out; the work of readEvents.
    // Before it reads the large files, soFar is given the occurrences of
    // the others, and those the large files' last reads found.
    EventStoreEvents read(const QDateTime &from, const QDateTime &to,
                          const std::function<void(EventStoreEvents)> &soFar = {}) const;
    void readEvents(const QDateTime &from, const QDateTime &to, QObject *context,
                    std::function<void(EventStoreEvents)> done) override;
    QList<EventStoreReminder> incompleteReminders() const override;
    std::optional<QString> defaultReminderList() const override;
    bool hasReminderList() const override;
    bool canStartReminders() const override;
    std::optional<EventStoreReminder> reminder(const QString &identifier) const override;
    QList<EventStoreReminder> remindersWithExternalIdentifier(const QString &externalIdentifier) const override;
    std::optional<QString> saveNewReminder(const QString &list, const NewReminder &reminder) override;
    std::optional<QString> setReminderCompleted(const QString &identifier, bool completed,
                                                const QDateTime &at) override;
    void reload() override;

    // Runs between the reading of a reminder's file and the check that it
    // is unchanged before it is written: for tests that play a sync tool.
    void setBeforeCompletionWrite(std::function<void()> hook) { m_beforeCompletionWrite = std::move(hook); }
    // For tests: waits until the queue has run everything submitted; how
    // many times a file was read and parsed for its events.
    void waitForIdle() { m_readQueue.waitForIdle(); }
    int filesParsed() const { return m_filesParsed.load(); }
    // How many times a file was looked at (its size and times) for a read.
    int filesLookedAt() const { return m_filesLookedAt.load(); }
    // The most occurrences a read hands on (CalendarReadBudget's unless a
    // test asks for fewer).
    void setMostOccurrences(qint64 most) { m_mostOccurrences.store(most); }

private:
    struct Item
    {
        QString identifier; // "<calendar>/<file>"
        QString path;
    };
    static bool isReadableFolder(const QString &folder);
    QStringList calendars() const;
    QList<Item> items(const QString &calendar) const;
    QList<Item> allItems() const;
    // The calendar files as a read finds them, each with its identity
    // (none for what is no regular file).
    struct Listing
    {
        QString root;
        QList<Item> items;
        QList<std::optional<CalendarFileCache::Identity>> identities;
    };
    // What is kept of a listing between reads: each file's path is made
    // again from the root when it is read.
    struct KnownFiles
    {
        QString root;
        QStringList identifiers;
        QList<std::optional<CalendarFileCache::Identity>> identities;
    };
    // Every file is listed and looked at when the folder watch cannot say
    // what changed; otherwise only the files it names are looked at again.
    Listing listing() const;
    // Every to-do of every file, completed ones included.
    QList<EventStoreReminder> allReminders() const;
    QList<EventStoreReminder> remindersOf(const Item &item) const;
    // The file of an item identifier, when it names a file inside the root,
    // and the UID the identifier names inside that file, if any.
    std::optional<Item> itemOf(const QString &identifier, std::optional<QString> *uid) const;
    void watchFolders();

    Preferences &m_preferences;
    mutable CalendarFolderWatcher m_watcher;
    std::function<void()> m_beforeCompletionWrite;
    mutable CalendarFileCache m_cache;
    mutable std::atomic_int m_filesParsed = 0;
    mutable std::atomic_int m_filesLookedAt = 0;
    std::atomic<qint64> m_mostOccurrences = CalendarReadBudget::mostOccurrences;
    // Set when the store goes away; a read in flight then stops early.
    const std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
    mutable QMutex m_listingMutex;
    mutable std::optional<KnownFiles> m_known;
    mutable QElapsedTimer m_sinceWholeListing;
    // Which listing of the folders to watch is the latest.
    quint64 m_watchGeneration = 0;
    // Last member: destroyed first, it waits for a running read.
    SerialQueue m_readQueue{QStringLiteral("local.kervo.tovik.calendar-read")};
};
