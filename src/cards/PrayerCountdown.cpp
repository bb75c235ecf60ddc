/*
 * Rounds the time left until a prayer up to whole minutes and puts it into a localised phrase,
 * with hours from 60 minutes on.
 */
#include "cards/PrayerCountdown.h"

#include "core/L10n.h"

#include <cmath>

namespace PrayerCountdown {

int minutesUntil(const QDateTime &now, const QDateTime &prayer)
{
    // 90000 ms is 1.5 and becomes 2; a prayer already past gives 0 or less and ends as 0.
    const double minutes = std::ceil(double(now.msecsTo(prayer)) / 60000.0);
    return minutes < 1 ? 0 : int(minutes);
}

QString text(const QDateTime &now, const QDateTime &prayer, const QString &timeText)
{
    const int minutes = minutesUntil(now, prayer);
    if (minutes > 59)
        return L10n::format(QStringLiteral("prayer.nextInHours"), QStringLiteral("in %dh %dm • %@"),
                            {(long long)(minutes / 60), (long long)(minutes % 60), timeText});
    return L10n::format(QStringLiteral("prayer.nextInMinutes"), QStringLiteral("in %dm • %@"),
                        {(long long)minutes, timeText});
}

} // namespace PrayerCountdown
