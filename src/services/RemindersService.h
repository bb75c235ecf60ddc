#pragma once

#include "core/SerialQueue.h"
#include "core/ReminderDraft.h"
#include "core/ReminderItem.h"
#include "core/RemindersConnectionState.h"
#include "platform/EventStoreReminder.h"
#include "platform/NewReminder.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class Clock;
class EventStore;

// The user's reminders: reads the open ones, adds one from the composer,
// completes or re-opens one. Every store call runs on the service's own
// serial queue; each operation answers on the main thread with the outcome
// as a connection state (never notDetermined).
class RemindersService : public QObject
{
    Q_OBJECT
public:
    RemindersService(EventStore &store, Clock &clock, QObject *parent = nullptr);

    // True when the store may be used (there is nobody to ask here).
    void requestPermission(std::function<void(bool)> completion);
    // The first `limit` open reminders in the reminder order, and how many
    // are open in all.
    void fetchOpenReminders(int limit,
                            std::function<void(RemindersConnectionState, QList<ReminderItem>, qsizetype openCount)>
                                completion);
    // Saves one new reminder in the default list. A blank title saves
    // nothing and answers ready.
    void addReminder(const ReminderDraft &draft, std::function<void(RemindersConnectionState)> completion);
    // Marks the reminder completed (stamped with the current time) or open.
    void setCompleted(const ReminderItem &item, bool completed,
                      std::function<void(RemindersConnectionState)> completion);
    // Later work sees the store afresh; returns at once.
    void resetStore();

    // The rules of the operations above, without the store.
    static QList<EventStoreReminder> sorted(QList<EventStoreReminder> reminders);
    static ReminderItem item(const EventStoreReminder &stored);
    static std::optional<QUrl> normalizedURL(const QString &text);
    // The draft as a reminder to save; the title must not be blank.
    static NewReminder newReminder(const ReminderDraft &draft);

    // For tests: waits until the queue has run everything submitted.
    void waitForIdle() { m_queue.waitForIdle(); }

private:
    template <typename Result>
    void deliver(std::function<void(Result)> completion, Result result);

    EventStore &m_store;
    Clock &m_clock;
    SerialQueue m_queue{QStringLiteral("local.kervo.tovik.reminders-store")};
};
