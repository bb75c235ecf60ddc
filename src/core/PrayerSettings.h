#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Where and how prayer times are computed.
struct PrayerSettings
{
    QString city = QStringLiteral("Makkah");
    QString country = QStringLiteral("Saudi Arabia");
    int method = 4;

    friend bool operator==(const PrayerSettings &, const PrayerSettings &) = default;

    QJsonValue toJson() const;
    static std::optional<PrayerSettings> fromJson(const QJsonValue &value);
};
