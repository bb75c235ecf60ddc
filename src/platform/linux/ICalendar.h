#pragma once

#include "CalendarReadBudget.h"
#include "platform/EventStoreEvent.h"
#include "platform/EventStoreReminder.h"
#include "platform/NewReminder.h"
#include "core/TextIntake.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <limits>
#include <optional>

// Reading and writing iCalendar files (one calendar object per file, as in
// a vdir collection, or a whole export), in UTF-8 or, as some Windows
// programs save them, in UTF-16 with a byte order mark. Files that cannot
// be parsed yield nothing; they never stop the reading of other files.
//
// An item's identifier is the identifier of its file, followed by "#" and
// the item's UID when the file holds items with more than one UID.
namespace ICalendar {

// The longest title, place or to-do note that is kept for display, in
// characters; the rest of a longer one is cut when the file is read.
constexpr int maximumShownLength = int(TextIntake::displayCharacters);
// An event's notes are only searched for its meeting link: more of them is
// kept.
constexpr int maximumNotesLength = 65536;

// How a reminder's flag is kept in its file: iCalendar has no flag of its
// own, and other programs keep a vendor property they do not know.
inline constexpr char flagPropertyName[] = "X-AMVO-FLAGGED";

// Asked now and then during long work; true abandons it.
using Cancellation = std::function<bool()>;

struct Occurrences
{
    QList<EventStoreEvent> events;
    // The moment (seconds since the epoch) the last occurrence the file can
    // have ends, whatever the window: a window that starts later holds none
    // of its events. The largest value when its events repeat for ever.
    qint64 lastEnd = std::numeric_limits<qint64>::min();
    // Malformed lines the reading passed over (see ICalendarScanner).
    qint64 skippedLines = 0;
};

// The occurrences of the file's events that overlap [from, to), repeating
// events expanded (exceptions, extra dates, moved occurrences and moved
// series applied), in the file's order. Of several versions of an event
// the one with the highest SEQUENCE (then the latest DTSTAMP) counts. Every
// occurrence and every step of a repetition is paid for from the budget;
// what does not fit is left out and the budget says so. A cancelled read
// gives nothing.
Occurrences occurrences(
    const QByteArray &file, const QString &fileIdentifier, const QDateTime &from, const QDateTime &to,
    CalendarReadBudget &budget, const Cancellation &cancelled = [] { return false; });

// Whether the file may hold to-dos, without reading it.
bool mayHoldToDos(const QByteArray &file);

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
