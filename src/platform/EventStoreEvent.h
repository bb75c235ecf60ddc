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
    QList<EventStoreAttendee> attendees;

    friend bool operator==(const EventStoreEvent &, const EventStoreEvent &) = default;
};
