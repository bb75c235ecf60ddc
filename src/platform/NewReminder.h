#pragma once

#include <QDateTime>
#include <QUrl>

#include <optional>

// A reminder to be added to the store, with its fields already settled.
struct NewReminder
{
    QString title;
    std::optional<QString> notes;
    int priority = 0;
    std::optional<QUrl> url;
    bool isFlagged = false;
    // The due day and, when given, its local hour and minute.
    std::optional<QDate> dueDay;
    std::optional<QTime> dueTime;
    // An alert at this exact moment.
    std::optional<QDateTime> alarmDate;
};
