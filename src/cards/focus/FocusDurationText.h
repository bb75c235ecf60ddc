#pragma once

#include <QString>

#include <optional>

// The focus length as the Focus card shows it and reads it back.
namespace FocusDurationText {

// The bounds of a focus length the card sets.
constexpr int minimumMinutes = 1;
constexpr int maximumMinutes = 180;

// A typed duration in seconds: "M" or "M:SS" with seconds below 60, in
// decimal digits of any script (Arabic-Indic digits read as their values);
// none for anything else.
std::optional<int> parsedSeconds(const QString &text);

// What the field keeps of a typed text: numbers and ":" only, at most five
// characters.
QString sanitized(const QString &text);

// "05:00" for 5 minutes; the count clamped to 1...180 first.
QString minutesText(int minutes);

// The whole minutes of a stored focus length, halves away from zero, at
// least 1. A damaged length (not finite, or too large for a count) gives
// the nearest count that makes sense.
int storedMinutes(double focusDurationSeconds);

// The minutes a committed duration sets: seconds clamped to one minute to
// three hours, rounded up to whole minutes.
int committedMinutes(int seconds);

} // namespace FocusDurationText
