#include "TodayVisuals.h"

namespace TodayVisuals {

QString symbol(int hour)
{
    if (hour <= 5)
        return QStringLiteral("moon.stars");
    if (hour <= 17)
        return QStringLiteral("sun.max");
    return QStringLiteral("moon.stars");
}

QString symbol(const QDateTime &now)
{
    return symbol(now.toLocalTime().time().hour());
}

} // namespace TodayVisuals
