#include "cards/today/TodayVisuals.h"

#include "core/L10n.h"
#include "core/TodayVisuals.h"

namespace TodayVisuals {

namespace {

QString greeting(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

TodayVisual forHour(int hour)
{
    // The symbol of the hour is the module's own, shared with the settings.
    const QString symbol = TodayVisuals::symbol(hour);
    if (hour <= 5)
        return {symbol, greeting(QStringLiteral("Have a calm night"))};
    if (hour <= 11)
        return {symbol, greeting(QStringLiteral("Have a nice morning"))};
    if (hour <= 17)
        return {symbol, greeting(QStringLiteral("Have a nice day"))};
    return {symbol, greeting(QStringLiteral("Have a calm evening"))};
}

TodayVisual at(const QDateTime &moment)
{
    return forHour(moment.toLocalTime().time().hour());
}

} // namespace TodayVisuals
