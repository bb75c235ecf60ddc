#pragma once

#include "core/CalendarEvent.h"
#include "platform/EventStoreEvent.h"
#include "platform/EventStoreEvents.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class Clock;
class EventStore;

// Reads the user's upcoming timed events from the event store and turns
// each into what the cards show: a meeting link and up to four attendee
// initials. Keeps no cache; every call asks the store afresh. Main thread:
// the answer always comes later, on the main thread.
class CalendarService : public QObject
{
    Q_OBJECT
public:
    CalendarService(EventStore &store, Clock &clock, QObject *parent = nullptr);

    // Whether the application may read the calendars. There is nobody to
    // ask on this platform: the answer is whether the store can be read,
    // which the store finds out away from the main thread.
    void requestAccess(std::function<void(bool)> completion);

    // The timed events from now to the start of today plus max(days, 1)
    // days, by start (an empty list without access), and what the read had
    // to leave out, as a status for the user (empty when nothing was).
    // While a large file is read, the events of the others may come first,
    // with `partial` set: the completion then runs again with every file.
    void eventsForUpcomingDays(int days,
                               std::function<void(QList<CalendarEvent>, QString, bool partial)> completion);

    // Makes the next read see the store afresh (after a system wake).
    void resetStore();

    // The window of eventsForUpcomingDays, in local calendar days.
    static std::pair<QDateTime, QDateTime> window(const QDateTime &now, int days);
    // All-day events dropped, sorted by start (stable), each converted.
    static QList<CalendarEvent> upcomingEvents(const QList<EventStoreEvent> &stored);
    // What a read left out, in words; empty when it left out nothing.
    static QString status(const EventStoreEvents &read);
    static CalendarEvent event(const EventStoreEvent &stored);
    // The event's own link, else the first link in its location and notes;
    // only web links count, so a click never starts another handler.
    static std::optional<QUrl> meetingURL(const EventStoreEvent &stored);
    static QStringList attendeeInitials(const QList<EventStoreAttendee> &attendees);
    static std::optional<QString> initials(const std::optional<QString> &text);

private:
    EventStore &m_store;
    Clock &m_clock;
};
