#pragma once

#include <QString>

#include <optional>

// One invited person of an event as the store keeps it.
struct EventStoreAttendee
{
    std::optional<QString> name;
    // The attendee's address as written, usually "mailto:" and an e-mail address.
    QString address;

    friend bool operator==(const EventStoreAttendee &, const EventStoreAttendee &) = default;
};
