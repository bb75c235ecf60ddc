#include "PrayerDay.h"

#include "JsonCoding.h"
#include "PrayerSettings.h"

QJsonValue PrayerTime::toJson() const
{
    return QJsonObject{
        {QStringLiteral("name"), rawValue(name)},
        {QStringLiteral("date"), JsonCoding::encodeDate(date)},
        {QStringLiteral("notificationsEnabled"), notificationsEnabled},
    };
}

std::optional<PrayerTime> PrayerTime::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    const std::optional<PrayerName> name = fromRawValue<PrayerName>(reader.string(QStringLiteral("name")));
    PrayerTime time;
    time.date = reader.date(QStringLiteral("date"));
    time.notificationsEnabled = reader.boolean(QStringLiteral("notificationsEnabled"));
    if (!name || !reader.ok())
        return std::nullopt;
    time.name = *name;
    return time;
}

QJsonValue PrayerDay::toJson() const
{
    return QJsonObject{
        {QStringLiteral("dateID"), dateID},
        {QStringLiteral("city"), city},
        {QStringLiteral("country"), country},
        {QStringLiteral("method"), method},
        {QStringLiteral("fetchedAt"), JsonCoding::encodeDate(fetchedAt)},
        {QStringLiteral("times"), JsonCoding::encodeList(times)},
    };
}

std::optional<PrayerDay> PrayerDay::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    PrayerDay day;
    day.dateID = reader.string(QStringLiteral("dateID"));
    day.city = reader.string(QStringLiteral("city"));
    day.country = reader.string(QStringLiteral("country"));
    day.method = reader.integer(QStringLiteral("method"));
    day.fetchedAt = reader.date(QStringLiteral("fetchedAt"));
    const auto times = JsonCoding::decodeList<PrayerTime>(reader.array(QStringLiteral("times")));
    if (!times || !reader.ok())
        return std::nullopt;
    day.times = *times;
    return day;
}

QJsonValue PrayerSettings::toJson() const
{
    return QJsonObject{
        {QStringLiteral("city"), city},
        {QStringLiteral("country"), country},
        {QStringLiteral("method"), method},
    };
}

std::optional<PrayerSettings> PrayerSettings::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    PrayerSettings settings;
    settings.city = reader.string(QStringLiteral("city"));
    settings.country = reader.string(QStringLiteral("country"));
    settings.method = reader.integer(QStringLiteral("method"));
    if (!reader.ok())
        return std::nullopt;
    return settings;
}
