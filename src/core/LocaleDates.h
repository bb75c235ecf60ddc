#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Every date and time the interface shows, one function for each kind, so
// that a day reads the same on every card, row, field and notification.
// They follow the user's locale (the default QLocale) and local time zone,
// never the interface language; dates are always Gregorian, and digits obey
// the one rule of LocaleNumbers. The patterns come from the locale's own
// data (CLDR through ICU), so each locale orders and punctuates them itself.
namespace LocaleDates {

// The time alone in the locale's short style (5:12 PM, 17:12).
QString shortTime(const QDateTime &moment, const QLocale &locale = QLocale());
// The abbreviated date: day, abbreviated month and year in the locale's
// order (Dec 16, 2026; 16 Dec 2026; 16. Dez. 2026).
QString abbreviatedDate(const QDate &date, const QLocale &locale = QLocale());
// The abbreviated date with the short time (Dec 16, 2026, 6:00 PM).
QString abbreviatedDateTime(const QDateTime &moment, const QLocale &locale = QLocale());
// When something last changed, as a list of recent items says it: the time
// for a change today (8:24 AM), the month and day for one this year
// (Mar 14), the abbreviated date for an older one (Dec 16, 2025).
QString lastChange(const QDateTime &moment, const QDateTime &now, const QLocale &locale = QLocale());
// Wide weekday, abbreviated month and day (Saturday, Mar 14).
QString weekdayMonthDay(const QDate &date, const QLocale &locale = QLocale());
// Abbreviated month and day (Mar 14).
QString monthDay(const QDate &date, const QLocale &locale = QLocale());
// Abbreviated weekday (Mon).
QString shortWeekday(const QDate &date, const QLocale &locale = QLocale());
// The locale's shortest weekday that still reads as a word (Mo; in Arabic
// a few letters where the abbreviated name is the whole word).
QString shortestWeekday(const QDate &date, const QLocale &locale = QLocale());
// The day of the month.
QString dayNumber(const QDate &date, const QLocale &locale = QLocale());

// Display formats for date and time fields (QDateTimeEdit syntax) that
// show what abbreviatedDate and shortTime show.
QString dateFieldFormat(const QLocale &locale = QLocale());
QString timeFieldFormat(const QLocale &locale = QLocale());

// The local calendar day of a moment.
QDate localDay(const QDateTime &moment);
// The first instant of a local calendar day.
QDateTime startOfDay(const QDate &day);

} // namespace LocaleDates
