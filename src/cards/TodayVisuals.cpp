/*
 * Picks a symbol and a localised greeting by hour; a moment is first converted to local time, and
 * its hour then goes through the same limits.
 */
#include "TodayVisuals.h"

#include "core/L10n.h"

namespace TodayVisuals {

namespace {

QString greeting(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

TodayVisual forHour(int hour)
{
    // Inclusive upper limits, tested in rising order: 5 is still night, 6 morning, 12 day and 18
    // evening.
    if (hour <= 5)
        return {QStringLiteral("moon.stars"), greeting(QStringLiteral("Have a calm night"))};
    if (hour <= 11)
        return {QStringLiteral("sun.max"), greeting(QStringLiteral("Have a nice morning"))};
    if (hour <= 17)
        return {QStringLiteral("sun.max"), greeting(QStringLiteral("Have a nice day"))};
    return {QStringLiteral("moon.stars"), greeting(QStringLiteral("Have a calm evening"))};
}

TodayVisual at(const QDateTime &moment)
{
    return forHour(moment.toLocalTime().time().hour());
}

} // namespace TodayVisuals
