#pragma once

#include "core/CalendarEvent.h"

#include <QDate>
#include <QList>
#include <QString>

// One day of the Calendar card's strip and the events that start on it.
struct CalendarDayGroup
{
    QDate day;                   // a local calendar day
    QList<CalendarEvent> events; // those starting on it, in the order held

    // The day's identity: its local date as year-month-day, so two
    // different local days never share one, whatever their offsets from UTC.
    QString id() const { return dayID(day); }
    static QString dayID(const QDate &day) { return day.toString(Qt::ISODate); }
};
