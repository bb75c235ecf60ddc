#pragma once

#include <QLocale>
#include <QString>

// How numbers are written. Every number the interface shows uses Latin
// digits, in both interface languages and under every locale: counts,
// times, countdowns and durations then never mix digit systems when the
// interface language and the locale differ, and the digits a field shows
// are the digits the user types back into it. Separators and words around
// the digits still follow the locale and the interface language.
namespace LocaleNumbers {

// ICU's name of the numbering system the dates are written in.
inline constexpr const char *icuNumberingSystem = "latn";

// A whole number without grouping (7, 1234).
QString count(long long value);
// A number with the given decimals and the locale's decimal separator.
QString decimal(double value, int decimals, const QLocale &locale = QLocale());
// Text a locale wrote, with its digits as Latin digits and the Arabic
// decimal, group and percent signs as their Latin counterparts.
QString latinDigits(QString text);

// Minutes and seconds, minutes not capped (05:00, 120:00).
QString minutesSeconds(long long seconds);
// Hours within the day, minutes and seconds, with the number of days in
// front from one day on (00:59:59, 1d 02:03:04).
QString daysHoursMinutesSeconds(long long seconds);

} // namespace LocaleNumbers
