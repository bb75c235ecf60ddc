#pragma once

#include "core/SerialQueue.h"
#include "platform/EventStore.h"

#include <QFileSystemWatcher>

class Preferences;

// The user's calendars as a vdir tree, the layout that vdirsyncer, khal and
// todoman share: the root holds one folder per calendar, each calendar one
// iCalendar file per event or to-do. The application may use the store when
// the root exists and can be read.
class VdirEventStore final : public EventStore
{
    Q_OBJECT
public:
    // The preference that names another root than the default.
    static inline const QString rootPreferenceKey = QStringLiteral("calendarFolderPath");

    explicit VdirEventStore(Preferences &preferences, QObject *parent = nullptr);

    // $XDG_DATA_HOME/calendars.
    static QString defaultRoot();
    QString root() const;

    bool hasAccess() const override;
    std::optional<QString> accessFolder() const override { return root(); }
    QList<EventStoreEvent> events(const QDateTime &from, const QDateTime &to) const override;
    // Parsing every file takes long enough to stall the rail's animations,
    // so it runs on a queue of its own.
    void readEvents(const QDateTime &from, const QDateTime &to, QObject *context,
                    std::function<void(QList<EventStoreEvent>)> done) override;
    QList<EventStoreReminder> incompleteReminders() const override;
    std::optional<QString> defaultReminderList() const override;
    std::optional<EventStoreReminder> reminder(const QString &identifier) const override;
    QList<EventStoreReminder> remindersWithExternalIdentifier(const QString &externalIdentifier) const override;
    std::optional<QString> saveNewReminder(const QString &list, const NewReminder &reminder) override;
    std::optional<QString> setReminderCompleted(const QString &identifier, bool completed,
                                                const QDateTime &at) override;
    void reload() override;

private:
    struct Item
    {
        QString identifier; // "<calendar>/<file>"
        QString path;
    };
    QStringList calendars() const;
    QList<Item> items(const QString &calendar) const;
    QList<Item> allItems() const;
    QList<EventStoreReminder> allReminders() const;
    // The file of an item identifier, when it names a file inside the root.
    std::optional<Item> itemOf(const QString &identifier) const;
    void watchFolders();

    Preferences &m_preferences;
    QFileSystemWatcher m_watcher;
    // Last member: destroyed first, it waits for a running read.
    SerialQueue m_readQueue{QStringLiteral("local.kervo.tovik.calendar-read")};
};
