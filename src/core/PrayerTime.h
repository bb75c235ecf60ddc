#pragma once

#include "PrayerName.h"

#include <QDateTime>
#include <QJsonValue>

#include <optional>

// One prayer time of a day.
struct PrayerTime
{
    PrayerName name = PrayerName::fajr;
    QDateTime date;
    bool notificationsEnabled = false;

    QString id() const { return rawValue(name); }
    friend bool operator==(const PrayerTime &, const PrayerTime &) = default;

    QJsonValue toJson() const;
    static std::optional<PrayerTime> fromJson(const QJsonValue &value);
};
