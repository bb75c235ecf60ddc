#pragma once

#include <QDateTime>
#include <QString>

// The time-of-day look of the Today module.
namespace TodayVisuals {

// The symbol of the hour of a moment in local time: moon and stars through
// 5 o'clock, the sun from 6 to 17, moon and stars again from 18.
QString symbol(int hour);
QString symbol(const QDateTime &now);

} // namespace TodayVisuals
