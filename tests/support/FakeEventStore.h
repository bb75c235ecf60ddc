#pragma once

#include "platform/EventStore.h"

// An event store that serves a fixed list and counts how it is used.
class FakeEventStore final : public EventStore
{
    Q_OBJECT
public:
    QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to) override
    {
        ++eventQueries;
        QList<CalendarEvent> result;
        for (const CalendarEvent &event : stored) {
            if (event.endDate > from && event.startDate < to)
                result.append(event);
        }
        return result;
    }
    void reload() override { ++reloads; }

    QList<CalendarEvent> stored;
    int eventQueries = 0;
    int reloads = 0;
};
