#pragma once

#include <QString>

#include <optional>

// Reads the Keep Awake card's day, hour and minute fields.
namespace KeepAwakeDuration {

// Seconds from one minute to seven days, or none for anything else. Empty
// fields count as 0; digits of any script are read; a sign, a decimal
// point or a space inside a number makes the field unreadable.
std::optional<double> seconds(const QString &days, const QString &hours, const QString &minutes);

} // namespace KeepAwakeDuration
