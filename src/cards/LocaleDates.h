#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates and times as the cards write them: in the user's locale (the
// default QLocale) and local time zone, never the interface language.
// Dates are always Gregorian.
namespace LocaleDates {

// The time alone in the locale's short style (5:12 PM, 17:12).
QString shortTime(const QDateTime &moment);
// Day, abbreviated month and year in the locale's order (Mar 14, 2026;
// 14 Mar 2026).
QString dayMonthYear(const QDate &date);
// Wide weekday, abbreviated month and day (Saturday, Mar 14).
QString weekdayMonthDay(const QDate &date);
// Abbreviated month and day (Mar 14).
QString monthDay(const QDate &date);
// Abbreviated weekday (Mon).
QString shortWeekday(const QDate &date);
// The day of the month in the locale's digits.
QString dayNumber(const QDate &date);

// The local calendar day of a moment.
QDate localDay(const QDateTime &moment);
// The first instant of a local calendar day.
QDateTime startOfDay(const QDate &day);

} // namespace LocaleDates
