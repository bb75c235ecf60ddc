#pragma once

#include "core/CalendarEvent.h"

#include <QList>
#include <QObject>

class EventStore;

// Reads the user's upcoming calendar events from the event store.
class CalendarService : public QObject
{
    Q_OBJECT
public:
    explicit CalendarService(EventStore *store, QObject *parent = nullptr);

    // Timed events starting within the given number of days from now.
    QList<CalendarEvent> upcomingEvents(const QDateTime &now, int days) const;

    // Drops whatever is cached of the store, so the next read sees it
    // afresh (after a system wake).
    void resetStore();

private:
    EventStore *m_store;
};
