#pragma once

#include "platform/EventStore.h"

// An event store that serves fixed lists and counts how it is used.
class FakeEventStore final : public EventStore
{
    Q_OBJECT
public:
    bool hasAccess() const override { return access; }
    std::optional<QString> accessFolder() const override { return folder; }
    QList<EventStoreEvent> events(const QDateTime &from, const QDateTime &to) const override
    {
        ++eventQueries;
        QList<EventStoreEvent> result;
        for (const EventStoreEvent &event : stored) {
            if (event.endDate > from && event.startDate < to)
                result.append(event);
        }
        return result;
    }
    void readEvents(const QDateTime &from, const QDateTime &to, QObject *context,
                    std::function<void(EventStoreEvents)> done) override
    {
        EventStoreEvents found;
        if (access) {
            found.events = events(from, to);
            found.incomplete = incomplete;
            found.tooLargeFiles = tooLargeFiles;
            found.skippedLines = skippedLines;
            found.maximumFileSize = 128LL * 1024 * 1024;
        }
        QMetaObject::invokeMethod(
            context, [done = std::move(done), found = std::move(found)]() mutable { done(std::move(found)); },
            Qt::QueuedConnection);
    }
    QList<EventStoreReminder> incompleteReminders() const override
    {
        QList<EventStoreReminder> result;
        for (const EventStoreReminder &reminder : reminders) {
            if (!reminder.isCompleted)
                result.append(reminder);
        }
        return result;
    }
    void reload() override { ++reloads; }

    bool access = true;
    std::optional<QString> folder;
    QList<EventStoreEvent> stored;
    // What reads say they left out.
    bool incomplete = false;
    QStringList tooLargeFiles;
    qint64 skippedLines = 0;
    QList<EventStoreReminder> reminders;
    mutable int eventQueries = 0;
    int reloads = 0;
};
