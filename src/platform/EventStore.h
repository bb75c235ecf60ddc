#pragma once

#include "EventStoreEvent.h"
#include "EventStoreEvents.h"
#include "EventStoreReminder.h"
#include "NewReminder.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// The user's calendars and reminders. Reports changes made by anyone, so
// the application can refresh what it shows. The base class is an empty
// store without access, the right answer where no calendar facility exists.
//
// Reads and writes may come from any thread (the reminders work runs on a
// queue of its own); reload() and the change signal belong to the main
// thread. Lists come in the store's own order: calendar by calendar, item
// by item.
class EventStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the application may read and write the store. Stores on
    // disk look at the disk to answer: the main thread asks checkAccess().
    virtual bool hasAccess() const { return false; }
    // The same answer without blocking the caller: done runs later on the
    // main thread, unless context is gone by then.
    virtual void checkAccess(QObject *context, std::function<void(bool)> done)
    {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), granted = hasAccess()]() mutable { done(granted); },
            Qt::QueuedConnection);
    }
    // The folder that grants that access, where the store is one; the user
    // opens it to put calendars there or to fix its permissions.
    virtual std::optional<QString> accessFolder() const { return std::nullopt; }

    // Occurrences that overlap [from, to), repeating events expanded,
    // all-day events included.
    virtual QList<EventStoreEvent> events(const QDateTime &from, const QDateTime &to) const
    {
        Q_UNUSED(from);
        Q_UNUSED(to);
        return {};
    }

    // The same occurrences without blocking the caller, with what the read
    // left out; nothing without access. done runs later on the main
    // thread, unless context is gone by then. Stores that read files do
    // the work (the access check included) on a thread of their own; one
    // that reads a file for long may first answer with the others (a
    // partial answer), then again with all.
    virtual void readEvents(const QDateTime &from, const QDateTime &to, QObject *context,
                            std::function<void(EventStoreEvents)> done)
    {
        EventStoreEvents found;
        if (hasAccess())
            found.events = events(from, to);
        QMetaObject::invokeMethod(
            context, [done = std::move(done), found = std::move(found)]() mutable { done(std::move(found)); },
            Qt::QueuedConnection);
    }

    // Every reminder that is not completed.
    virtual QList<EventStoreReminder> incompleteReminders() const { return {}; }

    // The list that receives new reminders, if there is one or the store
    // can make one.
    virtual std::optional<QString> defaultReminderList() const { return std::nullopt; }
    // Whether some list holds to-dos.
    virtual bool hasReminderList() const { return false; }
    // Whether a reminder can be added although the store cannot be read
    // yet: the first one makes its folder and its list.
    virtual bool canStartReminders() const { return false; }

    virtual std::optional<EventStoreReminder> reminder(const QString &identifier) const
    {
        Q_UNUSED(identifier);
        return std::nullopt;
    }
    virtual QList<EventStoreReminder> remindersWithExternalIdentifier(const QString &externalIdentifier) const
    {
        Q_UNUSED(externalIdentifier);
        return {};
    }

    // Each returns the error's description, or nothing on success.
    virtual std::optional<QString> saveNewReminder(const QString &list, const NewReminder &reminder)
    {
        Q_UNUSED(list);
        Q_UNUSED(reminder);
        return QStringLiteral("No reminders store is available.");
    }
    // Completing stamps the reminder with the given moment; re-opening
    // clears the stamp.
    virtual std::optional<QString> setReminderCompleted(const QString &identifier, bool completed,
                                                        const QDateTime &at)
    {
        Q_UNUSED(identifier);
        Q_UNUSED(completed);
        Q_UNUSED(at);
        return QStringLiteral("No reminders store is available.");
    }

    // Forgets anything cached, so the next read sees the files afresh.
    virtual void reload() {}

Q_SIGNALS:
    void changed();
};
