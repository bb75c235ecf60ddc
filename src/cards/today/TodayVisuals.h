#pragma once

#include <QDateTime>
#include <QString>

// The greeting and symbol of an hour of the day.
struct TodayVisual
{
    QString symbol;
    QString greeting; // already localised
};

namespace TodayVisuals {

// For a local hour, 0 to 23.
TodayVisual forHour(int hour);
// For the local hour of a moment.
TodayVisual at(const QDateTime &moment);

} // namespace TodayVisuals
