#include "CalendarEvent.h"

#include "JsonCoding.h"
#include "L10n.h"

#include <algorithm>

QString CalendarEvent::startsInText(const QDateTime &now) const
{
    // Truncated toward zero, so both 30 s ago and in 30 s read "Now".
    const long long minutes = now.msecsTo(startDate) / 60000;
    if (minutes <= 0)
        return L10n::text(QStringLiteral("Now"), QStringLiteral("Now"));
    if (minutes < 60)
        return L10n::format(QStringLiteral("calendar.startsInMinutes"), QStringLiteral("Starts in %dm"), {minutes});
    return L10n::format(QStringLiteral("calendar.startsInHoursMinutes"), QStringLiteral("Starts in %dh %dm"),
                        {minutes / 60, minutes % 60});
}

QJsonValue CalendarEvent::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("startDate"), JsonCoding::encodeDate(startDate)},
        {QStringLiteral("endDate"), JsonCoding::encodeDate(endDate)},
        {QStringLiteral("attendeeInitials"), QJsonArray::fromStringList(attendeeInitials)},
    };
    if (attendeeCount > 0)
        object.insert(QStringLiteral("attendeeCount"), double(attendeeCount));
    if (location)
        object.insert(QStringLiteral("location"), *location);
    if (meetingURL)
        object.insert(QStringLiteral("meetingURL"), meetingURL->toString(QUrl::FullyEncoded));
    return object;
}

std::optional<CalendarEvent> CalendarEvent::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    CalendarEvent event;
    event.id = reader.string(QStringLiteral("id"));
    event.title = reader.string(QStringLiteral("title"));
    event.startDate = reader.date(QStringLiteral("startDate"));
    event.endDate = reader.date(QStringLiteral("endDate"));
    event.location = reader.optionalString(QStringLiteral("location"));
    if (const auto link = reader.optionalString(QStringLiteral("meetingURL"))) {
        const QUrl url(*link, QUrl::StrictMode);
        if (!url.isValid())
            reader.fail();
        event.meetingURL = url;
    }
    event.attendeeInitials = reader.stringList(QStringLiteral("attendeeInitials"));
    // Absent in what older versions wrote.
    if (const QJsonValue count = value[QStringLiteral("attendeeCount")]; count.isDouble() && count.toDouble() >= 0)
        event.attendeeCount = qsizetype(std::min(count.toDouble(), 1e9));
    if (!reader.ok())
        return std::nullopt;
    return event;
}
