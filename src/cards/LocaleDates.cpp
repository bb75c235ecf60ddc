/*
 * Writes dates and times in the default locale, with the order of day, month and year taken from
 * that locale's short date format. The date writers with a month ask order() first and then pick a
 * fixed pattern, so the names come from the locale and the arrangement from here. Nothing is kept
 * between calls, so a changed default locale shows at the next one.
 */
#include "LocaleDates.h"

#include <QLocale>

namespace LocaleDates {

namespace {

// Where the locale writes the month against the day, read from its own
// short date format ("M/d/yy" puts the month first, "dd/MM/yyyy" the day).
enum class Order { monthFirst, dayFirst, yearFirst };

Order order(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype month = format.indexOf(u'M');
    const qsizetype day = format.indexOf(u'd');
    const qsizetype year = format.indexOf(u'y');
    // indexOf gives -1 for a missing letter, hence the checks against 0. "yyyy-MM-dd" has y at 0,
    // M at 5 and d at 8: year first. "dd/MM/yyyy" has d at 0 and M at 3 and falls through to day
    // first.
    if (year >= 0 && (month < 0 || year < month) && (day < 0 || year < day))
        return Order::yearFirst;
    if (month >= 0 && (day < 0 || month < day))
        return Order::monthFirst;
    return Order::dayFirst;
}

} // namespace

QString shortTime(const QDateTime &moment)
{
    return QLocale().toString(moment.toLocalTime().time(), QLocale::ShortFormat);
}

QString dayMonthYear(const QDate &date)
{
    const QLocale locale;
    switch (order(locale)) {
    case Order::monthFirst: return locale.toString(date, QStringLiteral("MMM d, yyyy"));
    case Order::yearFirst: return locale.toString(date, QStringLiteral("yyyy MMM d"));
    case Order::dayFirst: break;
    }
    return locale.toString(date, QStringLiteral("d MMM yyyy"));
}

QString weekdayMonthDay(const QDate &date)
{
    const QLocale locale;
    switch (order(locale)) {
    case Order::monthFirst: return locale.toString(date, QStringLiteral("dddd, MMM d"));
    case Order::yearFirst: return locale.toString(date, QStringLiteral("MMM d dddd"));
    case Order::dayFirst: break;
    }
    return locale.toString(date, QStringLiteral("dddd d MMM"));
}

QString monthDay(const QDate &date)
{
    const QLocale locale;
    // With the year left out, year-first locales read like month-first ones.
    return order(locale) == Order::dayFirst ? locale.toString(date, QStringLiteral("d MMM"))
                                            : locale.toString(date, QStringLiteral("MMM d"));
}

QString shortWeekday(const QDate &date)
{
    return QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat);
}

QString dayNumber(const QDate &date)
{
    return QLocale().toString(date.day());
}

QDate localDay(const QDateTime &moment)
{
    return moment.toLocalTime().date();
}

QDateTime startOfDay(const QDate &day)
{
    // Qt looks for the first time that exists on the day, which is not midnight where a clock
    // change skips it.
    return day.startOfDay(Qt::LocalTime);
}

} // namespace LocaleDates
