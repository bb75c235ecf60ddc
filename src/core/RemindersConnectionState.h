#pragma once

#include <QString>

// Access to the reminders store.
struct RemindersConnectionState
{
    enum class Kind { notDetermined, denied, ready, failed };

    Kind kind = Kind::notDetermined;
    QString message; // only for failed

    static RemindersConnectionState notDetermined() { return {}; }
    static RemindersConnectionState denied() { return {Kind::denied, {}}; }
    static RemindersConnectionState ready() { return {Kind::ready, {}}; }
    static RemindersConnectionState failed(QString message) { return {Kind::failed, std::move(message)}; }

    friend bool operator==(const RemindersConnectionState &, const RemindersConnectionState &) = default;

    QString detail() const;
};
