// A calendar file split into its events and to-dos before any of it is
// parsed: every component lies within the file, each reads back as text of
// its own, and of two components one always supersedes the other. The
// split must cost little more than the file's own bytes, however deeply its
// BEGIN and END lines nest (the run's time-out catches a scan that does not).
#include "platform/linux/ICalendarScanner.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const ICalendarScanner scanner(file);
    if (scanner.skippedLines() < 0)
        __builtin_trap();

    QSet<int> calendars;
    const ICalendarScanner::Component *previous = nullptr;
    for (const ICalendarScanner::Component &component : scanner.components()) {
        if (component.begin > component.end || component.end > file.size())
            __builtin_trap();
        (void)scanner.text(component);
        (void)scanner.uid(component);
        (void)scanner.stamp(component);
        (void)scanner.recurrenceId(component);
        (void)scanner.isAsWritten(component);
        (void)scanner.isWellFormed(component);
        if (!calendars.contains(component.calendar)) {
            calendars.insert(component.calendar);
            (void)scanner.calendarText(component.calendar);
            (void)scanner.zoneText(component.calendar, scanner.uid(component));
        }
        if (previous && !scanner.supersedes(component, *previous) && !scanner.supersedes(*previous, component))
            __builtin_trap();
        previous = &component;
    }
    return 0;
}
