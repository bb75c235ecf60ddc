#pragma once

#include <QDateTime>

// The current weather of the Today card; weatherCode is a WMO code.
struct TodayWeather
{
    QString city;
    double temperature = 0; // degrees Celsius
    int weatherCode = 0;
    QDateTime fetchedAt;

    friend bool operator==(const TodayWeather &, const TodayWeather &) = default;

    QString conditionText() const;
};
