#pragma once

#include <QDateTime>

// What the reminder composer holds before the reminder is added.
struct ReminderDraft
{
    QString title;
    QString notes;
    QString url;
    QDateTime dueDate = QDateTime::currentDateTimeUtc();
    bool hasDate = false;
    bool hasTime = false;
    int priority = 0;
    bool isFlagged = false;

    friend bool operator==(const ReminderDraft &, const ReminderDraft &) = default;
};
