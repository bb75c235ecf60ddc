#pragma once

#include "EventStoreAttendee.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

#include <optional>

// One occurrence of an event as the store keeps it, before the application
// turns it into what it shows. Every occurrence of a repeating event shares
// the event's identifier.
struct EventStoreEvent
{
    QString identifier;
    std::optional<QString> title;
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    // The first attendees (a file may name thousands), and how many there
    // are in all.
    QList<EventStoreAttendee> attendees;
    qsizetype attendeeCount = 0;

    friend bool operator==(const EventStoreEvent &, const EventStoreEvent &) = default;
};
