#pragma once

#include "core/CalendarEvent.h"

#include <QList>
#include <QObject>

// The user's calendars and reminders. Reports changes made by anyone, so
// the application can refresh what it shows. The base class is an empty
// store, the right answer where no calendar facility exists.
class EventStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Timed events that overlap [from, to), recurrences expanded, by start.
    virtual QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to)
    {
        Q_UNUSED(from);
        Q_UNUSED(to);
        return {};
    }

    // Forgets anything cached, so the next read sees the files afresh.
    virtual void reload() {}

Q_SIGNALS:
    void changed();
};
