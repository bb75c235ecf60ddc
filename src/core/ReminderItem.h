#pragma once

#include <QDateTime>
#include <QUrl>

#include <optional>

// An open reminder as shown.
struct ReminderItem
{
    QString id;
    std::optional<QString> externalIdentifier;
    QString title;
    std::optional<QString> notes;
    std::optional<QDateTime> dueDate;
    bool includesTime = false;
    int priority = 0;
    bool isFlagged = false;
    std::optional<QUrl> url;
    bool isCompleted = false;
    // Only its calendar application completes it.
    bool repeats = false;

    friend bool operator==(const ReminderItem &, const ReminderItem &) = default;

    QString dueText() const;
};
