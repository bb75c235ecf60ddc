#pragma once

#include <QDateTime>
#include <QUrl>

#include <optional>

// One reminder (a to-do) as the store keeps it.
struct EventStoreReminder
{
    // Where the store keeps it; unique within the store.
    QString identifier;
    // The identifier it carries everywhere it is synchronised to.
    std::optional<QString> externalIdentifier;
    std::optional<QString> title;
    std::optional<QString> notes;
    // Midnight local time for a due day without a time.
    std::optional<QDateTime> dueDate;
    bool dueHasTime = false;
    // 0 none, 1 highest to 9 lowest.
    int priority = 0;
    std::optional<QUrl> url;
    bool isFlagged = false;
    bool isCompleted = false;
    // It repeats (a rule or dates of its own); its occurrences are the
    // calendar application's to complete.
    bool repeats = false;

    friend bool operator==(const EventStoreReminder &, const EventStoreReminder &) = default;
};
