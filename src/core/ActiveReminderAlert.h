#pragma once

#include "ReminderItem.h"

// The reminder alert that is showing.
struct ActiveReminderAlert
{
    ReminderItem reminder;
    QDateTime alertDate;

    QString id() const { return reminder.id + u'-' + QString::number(alertDate.toSecsSinceEpoch()); }
    friend bool operator==(const ActiveReminderAlert &, const ActiveReminderAlert &) = default;
};
