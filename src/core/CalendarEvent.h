#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>

#include <optional>

// An upcoming timed event.
struct CalendarEvent
{
    QString id;
    QString title;
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QString> location;
    std::optional<QUrl> meetingURL;
    QStringList attendeeInitials;
    // Every attendee the event names; the initials show at most four.
    qsizetype attendeeCount = 0;

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;

    QString startsInText(const QDateTime &now) const;

    QJsonValue toJson() const;
    static std::optional<CalendarEvent> fromJson(const QJsonValue &value);
};
