#pragma once

#include "PrayerTime.h"

#include <QList>

// One fetched day of prayer times.
struct PrayerDay
{
    QString dateID; // yyyy-MM-dd
    QString city;
    QString country;
    int method = 0;
    QDateTime fetchedAt;
    QList<PrayerTime> times;

    friend bool operator==(const PrayerDay &, const PrayerDay &) = default;

    QJsonValue toJson() const;
    static std::optional<PrayerDay> fromJson(const QJsonValue &value);
};
