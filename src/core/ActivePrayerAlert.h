#pragma once

#include "PrayerTime.h"

// The prayer alert that is showing.
struct ActivePrayerAlert
{
    PrayerTime prayer;

    QString id() const { return rawValue(prayer.name) + u'-' + QString::number(prayer.date.toSecsSinceEpoch()); }
    friend bool operator==(const ActivePrayerAlert &, const ActivePrayerAlert &) = default;
};
