#pragma once

#include <QString>

// Access to the reminders store.
struct RemindersConnectionState
{
    enum class Kind { notDetermined, denied, ready, failed };

    Kind kind = Kind::notDetermined;
    // For failed, what went wrong; for ready, what is still missing, when
    // something is (no list of reminders yet).
    QString message;

    static RemindersConnectionState notDetermined() { return {}; }
    static RemindersConnectionState denied() { return {Kind::denied, {}}; }
    static RemindersConnectionState ready() { return {Kind::ready, {}}; }
    static RemindersConnectionState failed(QString message) { return {Kind::failed, std::move(message)}; }
    // Ready, but no list holds reminders yet: the first one added makes one.
    static RemindersConnectionState readyWithoutList();

    friend bool operator==(const RemindersConnectionState &, const RemindersConnectionState &) = default;

    QString detail() const;
};
