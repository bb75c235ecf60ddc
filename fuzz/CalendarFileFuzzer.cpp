// One file of a calendar folder, as another program may have written it:
// read for a week of events and for to-dos, and completed, as the store
// does. A read must stay within its budget whatever the file says: no more
// occurrences than one read takes, no more work than it allows.
#include "platform/linux/ICalendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDateTime from(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
    const QDateTime to = from.addDays(7);

    CalendarReadBudget budget;
    const ICalendar::Occurrences found = ICalendar::occurrences(file, QStringLiteral("work/fuzz.ics"), from, to, budget);
    if (found.events.size() > CalendarReadBudget::mostOccurrences || budget.occurrences < 0 || budget.reserve < 0
        || budget.work < 0)
        __builtin_trap();
    for (const EventStoreEvent &event : found.events) {
        // Everything handed on lies in the window asked for.
        if (!event.startDate.isValid() || event.startDate >= to || event.endDate < event.startDate
            || (event.endDate <= from && event.startDate < from))
            __builtin_trap();
    }
    const QList<EventStoreReminder> reminders = ICalendar::reminders(file, QStringLiteral("tasks/fuzz.ics"));
    // The user completes one to-do at a time, and each completion reads the
    // whole file: a few of them stand for all, where completing every one
    // of a file of thousands would make the target's own loop the slow part.
    for (const EventStoreReminder &reminder : reminders.mid(0, 4))
        (void)ICalendar::withCompletion(file, reminder.externalIdentifier, true, from);
    (void)ICalendar::withCompletion(file, std::nullopt, true, from);
    return 0;
}
