#pragma once

#include "platform/EventStoreEvent.h"
#include "platform/EventStoreReminder.h"
#include "platform/NewReminder.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Reading and writing iCalendar files (one calendar object per file, as in
// a vdir collection). Files that cannot be parsed yield nothing; they never
// stop the reading of other files.
//
// An item's identifier is the identifier of its file, followed by "#" and
// the item's UID when the file holds items with more than one UID.
namespace ICalendar {

// The occurrences of the file's events that overlap [from, to), repeating
// events expanded (exceptions, extra dates and moved occurrences applied).
QList<EventStoreEvent> occurrences(const QByteArray &file, const QString &fileIdentifier, const QDateTime &from,
                                   const QDateTime &to);

// The file's to-dos, completed ones included.
QList<EventStoreReminder> reminders(const QByteArray &file, const QString &fileIdentifier);

// A complete file holding one new to-do.
QByteArray newReminderFile(const NewReminder &reminder, const QString &uid, const QDateTime &now);

// The file with the to-do of the given UID (the only to-do when no UID is
// given) marked completed at the given moment, or open again. Nothing when
// the file cannot be parsed or holds no such to-do.
std::optional<QByteArray> withCompletion(const QByteArray &file, const std::optional<QString> &uid, bool completed,
                                         const QDateTime &at);

} // namespace ICalendar
