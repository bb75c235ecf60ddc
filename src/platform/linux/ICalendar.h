#pragma once

#include "platform/EventStoreEvent.h"
#include "platform/EventStoreReminder.h"
#include "platform/NewReminder.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// Reading and writing iCalendar files (one calendar object per file, as in
// a vdir collection). Files that cannot be parsed yield nothing; they never
// stop the reading of other files.
//
// An item's identifier is the identifier of its file, followed by "#" and
// the item's UID when the file holds items with more than one UID.
namespace ICalendar {

// Asked now and then during long work; true abandons it.
using Cancellation = std::function<bool()>;

// The occurrences of the file's events that overlap [from, to), repeating
// events expanded (exceptions, extra dates and moved occurrences applied).
// The work per repetition rule is bounded: at most 2016 occurrences of one
// rule (every five minutes for a week) are given, and a rule that takes
// thousands of steps to reach the window is given up. A cancelled read gives nothing.
QList<EventStoreEvent> occurrences(
    const QByteArray &file, const QString &fileIdentifier, const QDateTime &from, const QDateTime &to,
    const Cancellation &cancelled = [] { return false; });

// The file's to-dos, completed ones included.
QList<EventStoreReminder> reminders(const QByteArray &file, const QString &fileIdentifier);

// A complete file holding one new to-do.
QByteArray newReminderFile(const NewReminder &reminder, const QString &uid, const QDateTime &now);

struct Completion
{
    enum class Outcome {
        changed,
        unreadable, // the file cannot be parsed or holds no such to-do
        repeating,  // the to-do repeats: completing it here would end the whole series
    };
    Outcome outcome = Outcome::unreadable;
    QByteArray file;
};

// The file with the to-do of the given UID (the only to-do when no UID is
// given) marked completed at the given moment, or open again. Only the
// lines of the to-do's status, completion and modification stamps change;
// every other byte of the file stays as it was.
Completion withCompletion(const QByteArray &file, const std::optional<QString> &uid, bool completed,
                          const QDateTime &at);

} // namespace ICalendar
