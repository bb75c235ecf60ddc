// When the occurrences of events fall, worked out from RFC 5545 for small
// files, in Berlin and in New York wherever the clocks change.
#include "platform/linux/ICalendar.h"

#include <QTimeZone>

#include <gmock/gmock.h>

#include <ctime>

namespace {

// Gives the cases their windows in UTC, so the values don't depend on the system's zone, which
// SystemZone changes while the tests run. With the time left out it is midnight.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// The system's zone, for floating times, for as long as it lives.
class SystemZone
{
public:
    // The old value is saved in the initialiser, before the body overwrites TZ. The variable
    // belongs to the whole process, so the new zone holds for everything that runs while the
    // object lives, not only for the code that made it.
    explicit SystemZone(const char *zone) : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Setting the variable does not by itself change a zone the C library has already loaded;
        // tzset makes it read TZ again.
        tzset();
    }
    ~SystemZone()
    {
        qputenv("TZ", m_previous);
        // Needed here as well, or the C library could go on using the zone of the case that has
        // just ended.
        tzset();
    }

private:
    QByteArray m_previous;
};

// Each occurrence as "start/end title", in UTC, by start.
QStringList occurrencesOf(const QByteArray &events, const QDateTime &from, const QDateTime &to)
{
    // The events go in as they are, so their last line must end in its own CRLF: the END line
    // follows directly. A case may also put a VTIMEZONE before its events, as the one with a zone
    // of its own does.
    const QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + events + "END:VCALENDAR\r\n";
    // A fresh budget for each call, so that what one case spends can't leave out occurrences of
    // the next.
    CalendarReadBudget budget;
    QList<EventStoreEvent> found = ICalendar::occurrences(file, QStringLiteral("times/event.ics"), from, to, budget).events;
    // The expected lists are in order of start, whatever order the events have in the file. A
    // stable sort keeps occurrences with the same start in the order in which they were returned,
    // so the result doesn't vary from run to run.
    std::stable_sort(found.begin(), found.end(),
                     [](const EventStoreEvent &a, const EventStoreEvent &b) { return a.startDate < b.startDate; });
    QStringList result;
    for (const EventStoreEvent &event : found) {
        // The letters T and Z are quoted so that they are copied as they stand. The Z is true only
        // because both times are turned to UTC before they are formatted.
        const QString format = QStringLiteral("yyyyMMdd'T'HHmm'Z'");
        // An occurrence without a title counts as having an empty one, so its line ends after the
        // space.
        result.append(event.startDate.toUTC().toString(format) + u'/' + event.endDate.toUTC().toString(format) + u' '
                      + event.title.value_or(QString()));
    }
    return result;
}

// One file's worth of events, the window they are read for and what must come out. The cases don't
// depend on each other: each is read with its own zone and its own budget.
struct Case
{
    // Printed when the case fails, since all cases share one expectation in one loop.
    const char *name;
    // Decides the floating times, those with neither a TZID nor a "Z". Most New York cases run
    // with Berlin here on purpose: if 02:30 on 8 March were wrongly read in the system's zone, it
    // would come out as 01:30Z and not as the expected 07:30Z.
    const char *systemZone;
    QByteArray events;
    // An occurrence that ends exactly here is not expected. In the case of a million minutes the
    // window opens at 00:00, and the minute from 23:59 to 00:00 is not in the list.
    QDateTime from;
    // The window stops short of this instant. With 00:03 as its end, the same case expects the
    // minutes that start at 00:00, 00:01 and 00:02, but not the one at 00:03.
    QDateTime to;
    // In order of start, as occurrencesOf returns them. An empty list means that nothing may fall
    // in the window: ten days counted from 1 January 2010 end on 10 January 2010, long before
    // March 2026.
    QStringList expected;
};

// Every event made here has the same stamp and no sequence, so two with one UID are not told apart
// by version. Where a case uses a UID twice, the second event has a RECURRENCE-ID and changes
// occurrences of the first. Cases about versions write their events out in full instead.
QByteArray event(const QByteArray &uid, const QByteArray &title, const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + title + "\r\n" + lines
        + "END:VEVENT\r\n";
}

// In the Berlin gap, 02:30 on 29 March is read at +1, which is 01:30Z, and the end, 03:30, is read
// at +2, which is 01:30Z as well. The lone event therefore has no length. The series with the same
// two times lasts the hour between them on the wall, so its first occurrence ends at 02:30Z. From
// the next day 02:30 exists again and is read at +2, giving 00:30Z. New York jumps on 8 March,
// from -5 to -4, and gives 07:30Z and then 06:30Z.
const Case cases[] = {
    // A time the clocks skip is read with the offset from before the jump
    // (RFC 5545 3.3.5): an hour later on the wall.
    {"an event that starts in the gap (Berlin)", "Europe/Berlin",
     event("gap", "Gap", "DTSTART;TZID=Europe/Berlin:20260329T023000\r\nDTEND;TZID=Europe/Berlin:20260329T033000\r\n"),
     utc(2026, 3, 28), utc(2026, 3, 31), {u"20260329T0130Z/20260329T0130Z Gap"_qs}},
    {"an event that starts in the gap (New York)", "Europe/Berlin",
     event("gap", "Gap",
           "DTSTART;TZID=America/New_York:20260308T023000\r\nDTEND;TZID=America/New_York:20260308T033000\r\n"),
     utc(2026, 3, 7), utc(2026, 3, 10), {u"20260308T0730Z/20260308T0730Z Gap"_qs}},
    {"a daily series that starts in the gap (New York)", "Europe/Berlin",
     event("gap", "Daily",
           "DTSTART;TZID=America/New_York:20260308T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"),
     utc(2026, 3, 7), utc(2026, 3, 12),
     {u"20260308T0730Z/20260308T0800Z Daily"_qs, u"20260309T0630Z/20260309T0700Z Daily"_qs,
      u"20260310T0630Z/20260310T0700Z Daily"_qs}},
    {"a daily series through the gap (Berlin)", "Europe/Berlin",
     event("gap", "Daily",
           "DTSTART;TZID=Europe/Berlin:20260328T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"),
     utc(2026, 3, 27), utc(2026, 4, 1),
     {u"20260328T0130Z/20260328T0200Z Daily"_qs, u"20260329T0130Z/20260329T0200Z Daily"_qs,
      u"20260330T0030Z/20260330T0100Z Daily"_qs}},
    // A series that starts in the gap starts as the lone event does, and
    // each occurrence lasts as long as its start and end are apart on the
    // wall, the first included.
    {"a daily series with its end that starts in the gap (Berlin)", "Europe/Berlin",
     event("gap", "Daily",
           "DTSTART;TZID=Europe/Berlin:20260329T023000\r\nDTEND;TZID=Europe/Berlin:20260329T033000\r\n"
           "RRULE:FREQ=DAILY;COUNT=3\r\n"),
     utc(2026, 3, 28), utc(2026, 4, 2),
     {u"20260329T0130Z/20260329T0230Z Daily"_qs, u"20260330T0030Z/20260330T0130Z Daily"_qs,
      u"20260331T0030Z/20260331T0130Z Daily"_qs}},
    {"a daily series with its end that starts in the gap (New York)", "Europe/Berlin",
     event("gap", "Daily",
           "DTSTART;TZID=America/New_York:20260308T023000\r\nDTEND;TZID=America/New_York:20260308T033000\r\n"
           "RRULE:FREQ=DAILY;COUNT=3\r\n"),
     utc(2026, 3, 7), utc(2026, 3, 12),
     {u"20260308T0730Z/20260308T0830Z Daily"_qs, u"20260309T0630Z/20260309T0730Z Daily"_qs,
      u"20260310T0630Z/20260310T0730Z Daily"_qs}},
    {"a floating daily series through the gap (Berlin)", "Europe/Berlin",
     event("gap", "Daily", "DTSTART:20260328T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"),
     utc(2026, 3, 27), utc(2026, 4, 1),
     {u"20260328T0130Z/20260328T0200Z Daily"_qs, u"20260329T0130Z/20260329T0200Z Daily"_qs,
      u"20260330T0030Z/20260330T0100Z Daily"_qs}},
    {"a floating daily series through the gap (New York)", "America/New_York",
     event("gap", "Daily", "DTSTART:20260307T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"),
     utc(2026, 3, 6), utc(2026, 3, 12),
     {u"20260307T0730Z/20260307T0800Z Daily"_qs, u"20260308T0730Z/20260308T0800Z Daily"_qs,
      u"20260309T0630Z/20260309T0700Z Daily"_qs}},

    // An extra date has its own zone, its own "Z" and a period its own length.
    {"extra dates in their own zones", "Europe/Berlin",
     event("extra", "Extra",
           "DTSTART;TZID=Europe/Berlin:20260323T090000\r\nDURATION:PT1H\r\n"
           "RDATE;TZID=America/New_York:20260325T090000\r\nRDATE:20260326T120000Z\r\nRDATE:20260327T090000\r\n"),
     utc(2026, 3, 22), utc(2026, 3, 29),
     {u"20260323T0800Z/20260323T0900Z Extra"_qs, u"20260325T1300Z/20260325T1400Z Extra"_qs,
      u"20260326T1200Z/20260326T1300Z Extra"_qs, u"20260327T0800Z/20260327T0900Z Extra"_qs}},
    {"an extra period", "Europe/Berlin",
     event("extra", "Extra",
           "DTSTART;TZID=Europe/Berlin:20260323T090000\r\nDURATION:PT1H\r\n"
           "RDATE;VALUE=PERIOD:20260325T120000Z/PT3H,20260326T120000Z/20260326T123000Z\r\n"),
     utc(2026, 3, 22), utc(2026, 3, 29),
     {u"20260323T0800Z/20260323T0900Z Extra"_qs, u"20260325T1200Z/20260325T1500Z Extra"_qs,
      u"20260326T1200Z/20260326T1230Z Extra"_qs}},

    // A move of this and all later occurrences moves them all, keeping
    // their wall-clock time across the change of the clocks.
    {"this and future occurrences moved (Berlin)", "Europe/Berlin",
     event("series", "Weekly",
           "DTSTART;TZID=Europe/Berlin:20260302T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\n")
         + event("series", "Moved",
                 "RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20260316T090000\r\n"
                 "DTSTART;TZID=Europe/Berlin:20260316T140000\r\nDURATION:PT30M\r\n"),
     utc(2026, 3, 1), utc(2026, 4, 10),
     {u"20260302T0800Z/20260302T0900Z Weekly"_qs, u"20260309T0800Z/20260309T0900Z Weekly"_qs,
      u"20260316T1300Z/20260316T1330Z Moved"_qs, u"20260323T1300Z/20260323T1330Z Moved"_qs,
      u"20260330T1200Z/20260330T1230Z Moved"_qs, u"20260406T1200Z/20260406T1230Z Moved"_qs}},
    {"this and future occurrences moved (New York)", "Europe/Berlin",
     event("series", "Weekly",
           "DTSTART;TZID=America/New_York:20260302T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n")
         + event("series", "Moved",
                 "RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=America/New_York:20260302T090000\r\n"
                 "DTSTART;TZID=America/New_York:20260302T100000\r\nDURATION:PT1H\r\n"),
     utc(2026, 3, 1), utc(2026, 3, 20),
     {u"20260302T1500Z/20260302T1600Z Moved"_qs, u"20260309T1400Z/20260309T1500Z Moved"_qs,
      u"20260316T1400Z/20260316T1500Z Moved"_qs}},

    // A count is worked out, not stepped through, however long ago the
    // series began.
    {"a long daily count", "Europe/Berlin",
     event("long", "Long",
           "DTSTART;TZID=Europe/Berlin:20100101T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=6000\r\n"),
     utc(2026, 3, 2), utc(2026, 3, 5),
     {u"20260302T0800Z/20260302T0900Z Long"_qs, u"20260303T0800Z/20260303T0900Z Long"_qs,
      u"20260304T0800Z/20260304T0900Z Long"_qs}},
    {"a count of a million minutes", "Europe/Berlin",
     event("long", "Minute", "DTSTART:20260301T000000Z\r\nDURATION:PT1M\r\nRRULE:FREQ=MINUTELY;COUNT=1000000\r\n"),
     utc(2026, 3, 2), utc(2026, 3, 2, 0, 3),
     {u"20260302T0000Z/20260302T0001Z Minute"_qs, u"20260302T0001Z/20260302T0002Z Minute"_qs,
      u"20260302T0002Z/20260302T0003Z Minute"_qs}},
    {"a count that ended long ago", "Europe/Berlin",
     event("long", "Over", "DTSTART:20100101T090000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=10\r\n"),
     utc(2026, 3, 2), utc(2026, 3, 9), {}},

    // Of several versions of one event the highest sequence counts, then
    // the latest stamp; none is shown twice.
    {"several versions of one event", "Europe/Berlin",
     "BEGIN:VEVENT\r\nUID:edited\r\nSEQUENCE:2\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Second\r\n"
     "DTSTART:20260302T100000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
     "BEGIN:VEVENT\r\nUID:edited\r\nSEQUENCE:1\r\nDTSTAMP:20260201T000000Z\r\nSUMMARY:First\r\n"
     "DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
     "BEGIN:VEVENT\r\nUID:stamped\r\nDTSTAMP:20260201T000000Z\r\nSUMMARY:Later\r\n"
     "DTSTART:20260303T100000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
     "BEGIN:VEVENT\r\nUID:stamped\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Earlier\r\n"
     "DTSTART:20260303T090000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n",
     utc(2026, 3, 1), utc(2026, 3, 9),
     {u"20260302T1000Z/20260302T1100Z Second"_qs, u"20260303T1000Z/20260303T1100Z Later"_qs}},
    {"versions whose UID and stamp are folded differently", "Europe/Berlin",
     "BEGIN:VEVENT\r\nUID:folded-uid\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Earlier\r\n"
     "DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
     "BEGIN:VEVENT\r\nUID:folded\r\n -uid\r\nDTSTAMP:202602\r\n 01T000000Z\r\nSUMMARY:Later\r\n"
     "DTSTART:20260302T100000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n",
     utc(2026, 3, 1), utc(2026, 3, 9), {u"20260302T1000Z/20260302T1100Z Later"_qs}},
    {"UID lines without a value", "Europe/Berlin",
     "BEGIN:VEVENT\r\nUID\r\nSUMMARY:Bare\r\nDTSTART:20260302T090000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
     "BEGIN:VEVENT\r\nUID:\r\nSUMMARY:Empty\r\nDTSTART:20260302T100000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n",
     utc(2026, 3, 1), utc(2026, 3, 9),
     {u"20260302T0900Z/20260302T1000Z Bare"_qs, u"20260302T1000Z/20260302T1100Z Empty"_qs}},

    // Rules shorter than a day step in wall-clock time across a change.
    {"every five hours across the fall back (Berlin)", "Europe/Berlin",
     event("hours", "Hours",
           "DTSTART;TZID=Europe/Berlin:20251025T000000\r\nDURATION:PT1H\r\nRRULE:FREQ=HOURLY;INTERVAL=5\r\n"),
     utc(2025, 10, 25, 22), utc(2025, 10, 26, 6),
     {u"20251025T2300Z/20251026T0000Z Hours"_qs, u"20251026T0500Z/20251026T0600Z Hours"_qs}},
    {"every five hours across the fall back (New York)", "Europe/Berlin",
     event("hours", "Hours",
           "DTSTART;TZID=America/New_York:20261031T000000\r\nDURATION:PT1H\r\nRRULE:FREQ=HOURLY;INTERVAL=5\r\n"),
     utc(2026, 11, 1, 4), utc(2026, 11, 1, 12),
     {u"20261101T0500Z/20261101T0600Z Hours"_qs, u"20261101T1100Z/20261101T1200Z Hours"_qs}},

    // A day of a duration is a day on the wall, not 24 hours.
    {"a one-day duration across the spring forward (Berlin)", "Europe/Berlin",
     event("day", "Day", "DTSTART;TZID=Europe/Berlin:20260328T120000\r\nDURATION:P1D\r\n"), utc(2026, 3, 27),
     utc(2026, 3, 31), {u"20260328T1100Z/20260329T1000Z Day"_qs}},
    {"a one-day duration across the spring forward (New York)", "Europe/Berlin",
     event("day", "Day", "DTSTART;TZID=America/New_York:20260307T120000\r\nDURATION:P1D\r\n"), utc(2026, 3, 6),
     utc(2026, 3, 10), {u"20260307T1700Z/20260308T1600Z Day"_qs}},

    // A time the clocks pass twice is the first of the two.
    {"an event at a time that happens twice (Berlin)", "Europe/Berlin",
     event("twice", "Twice",
           "DTSTART;TZID=Europe/Berlin:20261025T023000\r\nDTEND;TZID=Europe/Berlin:20261025T033000\r\n"),
     utc(2026, 10, 24), utc(2026, 10, 27), {u"20261025T0030Z/20261025T0230Z Twice"_qs}},
    {"an event at a time that happens twice (New York)", "Europe/Berlin",
     event("twice", "Twice",
           "DTSTART;TZID=America/New_York:20261101T013000\r\nDTEND;TZID=America/New_York:20261101T023000\r\n"),
     utc(2026, 10, 31), utc(2026, 11, 3), {u"20261101T0530Z/20261101T0730Z Twice"_qs}},

    // What already agreed with other clients stays.
    {"exceptions in UTC and as a day, and an occurrence moved by its UTC time", "Europe/Berlin",
     event("kept", "Daily",
           "DTSTART;TZID=Europe/Berlin:20260302T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
           "EXDATE:20260303T080000Z\r\nEXDATE;VALUE=DATE:20260304\r\n")
         + event("kept", "Moved",
                 "RECURRENCE-ID:20260305T080000Z\r\nDTSTART;TZID=Europe/Berlin:20260305T150000\r\nDURATION:PT1H\r\n"),
     utc(2026, 3, 1), utc(2026, 3, 9),
     {u"20260302T0800Z/20260302T0900Z Daily"_qs, u"20260305T1400Z/20260305T1500Z Moved"_qs,
      u"20260306T0800Z/20260306T0900Z Daily"_qs}},
    {"two rules, a Windows zone name and a quoted one", "Europe/Berlin",
     event("two", "Two",
           "DTSTART;TZID=W. Europe Standard Time:20260302T090000\r\nDURATION:PT1H\r\n"
           "RRULE:FREQ=WEEKLY;COUNT=2\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=2\r\n")
         + event("quoted", "Quoted", "DTSTART;TZID=\"Europe/Berlin\":20260304T090000\r\nDURATION:PT1H\r\n"),
     utc(2026, 3, 1), utc(2026, 4, 1),
     {u"20260302T0800Z/20260302T0900Z Two"_qs, u"20260304T0800Z/20260304T0900Z Quoted"_qs,
      u"20260309T0800Z/20260309T0900Z Two"_qs, u"20260331T0700Z/20260331T0800Z Two"_qs}},
    // Another client's prefix before a zone's name, with no definition of
    // the zone in the file.
    {"zone names behind a vendor prefix", "Europe/Berlin",
     event("mozilla", "Mozilla",
           "DTSTART;TZID=/mozilla.org/20070129_1/America/New_York:20260302T090000\r\nDURATION:PT1H\r\n")
         + event("libical", "Libical",
                 "DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Berlin:20260302T090000\r\nDURATION:PT1H\r\n")
         + event("citadel", "Citadel",
                 "DTSTART;TZID=/citadel.org/20190914_1/Asia/Tokyo:20260302T090000\r\nDURATION:PT1H\r\n"),
     utc(2026, 3, 1), utc(2026, 3, 3),
     {u"20260302T0000Z/20260302T0100Z Citadel"_qs, u"20260302T0800Z/20260302T0900Z Libical"_qs,
      u"20260302T1400Z/20260302T1500Z Mozilla"_qs}},
    // The file's own zone counts, whatever it is called: this one, under a
    // Windows name, is three hours ahead all year.
    {"a zone the file defines under a Windows name", "Europe/Berlin",
     "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
     "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
         + event("own", "Own",
                 "DTSTART;TZID=W. Europe Standard Time:20260302T090000\r\nDURATION:PT1H\r\n"
                 "RRULE:FREQ=MONTHLY;COUNT=2\r\n"),
     utc(2026, 3, 1), utc(2026, 4, 10),
     {u"20260302T0600Z/20260302T0700Z Own"_qs, u"20260402T0600Z/20260402T0700Z Own"_qs}},
    // A misspelt END does not take the events after it with it.
    {"an event whose END is misspelt", "Europe/Berlin",
     event("one", "One", "DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\n")
         + QByteArray(event("two", "Two", "DTSTART:20260303T090000Z\r\nDURATION:PT1H\r\n"))
               .replace("END:VEVENT", "END:VEVNT")
         + event("three", "Three", "DTSTART:20260304T090000Z\r\nDURATION:PT1H\r\n")
         + event("four", "Four", "DTSTART:20260305T090000Z\r\nDURATION:PT1H\r\n"),
     utc(2026, 3, 1), utc(2026, 3, 9),
     {u"20260302T0900Z/20260302T1000Z One"_qs, u"20260303T0900Z/20260303T1000Z Two"_qs,
      u"20260304T0900Z/20260304T1000Z Three"_qs, u"20260305T0900Z/20260305T1000Z Four"_qs}},
    {"a leap day, the last weekday of a month, a week starting on Sunday", "Europe/Berlin",
     event("leap", "Leap", "DTSTART;VALUE=DATE:20240229\r\nRRULE:FREQ=YEARLY\r\n")
         + event("last", "Last workday",
                 "DTSTART:20260105T170000Z\r\nDURATION:PT1H\r\n"
                 "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n")
         + event("sunday", "Fortnight",
                 "DTSTART:20260301T120000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU;WKST=SU\r\n"),
     utc(2028, 2, 27), utc(2028, 3, 4),
     {u"20280227T1200Z/20280227T1300Z Fortnight"_qs, u"20280228T2300Z/20280229T2300Z Leap"_qs,
      u"20280229T1200Z/20280229T1300Z Fortnight"_qs, u"20280229T1700Z/20280229T1800Z Last workday"_qs}},
};

// More numbers behind the table. A one-day duration from noon on 28 March in Berlin runs from
// 11:00Z to 10:00Z, 23 hours. On 25 October 2026 the first 02:30 is 00:30Z and 03:30 is 02:30Z, so
// that event lasts two hours. Steps of five hours from midnight on 25 October 2025 reach 01:00 and
// 06:00 on the 26th, which are 23:00Z and 05:00Z, six hours apart. Of 6000 days from 1 January
// 2010, 2 March 2026 is number 5905, so the count has not yet run out.
TEST(CalendarTimesTest, OccurrencesFallWhereRfc5545PutsThem)
{
    for (const Case &c : cases) {
        // Made inside the loop, so its destructor puts the old zone back at the end of each turn,
        // before the next case sets its own. It has to exist before the events are read, because
        // floating times are worked out during the read.
        const SystemZone zone(c.systemZone);
        // The whole lists are compared, so an occurrence too many, one too few or one with the
        // wrong length or title fails the case. A failure doesn't end the loop, and the cases
        // after it still run.
        EXPECT_EQ(occurrencesOf(c.events, c.from, c.to), c.expected) << c.name;
    }
}

} // namespace

namespace {

// Returns the file itself and not its occurrences, so that the tests below can check how small it
// is as well as read it. The events must end in CRLF here too.
QByteArray calendar(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
}

// What a single read gave and what it cost, taken together so that a test can hold both against
// the budget's limits.
struct Spent
{
    qsizetype occurrences = 0;
    // Units taken from the budget during the read, not time, so the limits checked below don't
    // depend on the speed of the machine.
    qint64 work = 0;
    bool leftOut = false;
};

// The window runs from 09:00 on 2 March to midnight before 9 March, which is 159 hours. A rule for
// every minute has 9540 occurrences in it, and one for every second has 572,400.
Spent read(const QByteArray &file)
{
    CalendarReadBudget budget;
    const ICalendar::Occurrences found =
        ICalendar::occurrences(file, QStringLiteral("shared/flood.ics"), utc(2026, 3, 2, 9), utc(2026, 3, 9), budget);
    // The budget counts down as it is spent, so the cost is what a full read may use less what is
    // left over.
    return {found.events.size(), CalendarReadBudget::workPerRead - budget.work, budget.leftOut};
}

} // namespace

// A small file that asks for millions of occurrences gets one read's worth
// at most, and the read says it left some out. The work counted shows the
// rules were started at the window: none is stepped through from its start.
TEST(CalendarReadBudgetTest, FloodsCostNoMoreThanOneReadsBudget)
{
    QByteArray everyMinute;
    // Each event has its own UID, since events that share one would count as versions of a single
    // event and the flood would shrink to one rule.
    for (int n = 0; n < 100; ++n)
        everyMinute += "BEGIN:VEVENT\r\nUID:flood-" + QByteArray::number(n)
            + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260101T000000Z\r\nDURATION:PT1M\r\nSUMMARY:Flood\r\n"
              "RRULE:FREQ=MINUTELY\r\nEND:VEVENT\r\n";
    // Keeps the test honest about its subject: the file has to stay small while the hundred rules
    // together ask for 954,000 occurrences in the window.
    ASSERT_LT(calendar(everyMinute).size(), 16 * 1024);
    const Spent flood = read(calendar(everyMinute));
    EXPECT_TRUE(flood.leftOut);
    EXPECT_LE(flood.occurrences, CalendarReadBudget::mostOccurrences);
    // The margin of 300 comes to three units for each of the hundred rules. From the start of a
    // rule to the window there are 86,940 minutes, so stepping through them for even a few rules
    // would cost far more than the margin allows.
    EXPECT_LE(flood.work, CalendarReadBudget::mostOccurrences + 300);

    // 50 rules of one event, each every second since 1970.
    QByteArray everySecond = "BEGIN:VEVENT\r\nUID:seconds\r\nDTSTART:19700101T000000Z\r\n";
    // The rules are identical, so all fifty name the same seconds. From 1970 to the window each
    // has about 1.77 billion of them.
    for (int n = 0; n < 50; ++n)
        everySecond += "RRULE:FREQ=SECONDLY\r\n";
    everySecond += "END:VEVENT\r\n";
    ASSERT_LT(calendar(everySecond).size(), 1200);
    const Spent seconds = read(calendar(everySecond));
    EXPECT_TRUE(seconds.leftOut);
    // One rule's worth and not fifty: a second that several rules name is one occurrence of the
    // event.
    EXPECT_LE(seconds.occurrences, CalendarReadBudget::occurrencesPerRule);
    // The work, unlike the result, may grow with the number of rules, as each of the fifty has to
    // be started and followed by itself. Two units beyond its occurrences are allowed for each.
    EXPECT_LE(seconds.work, 50 * (CalendarReadBudget::occurrencesPerRule + 2));

    // Rules whose next date lies centuries away, or never comes, cost a
    // bounded amount of work each.
    QByteArray never;
    // None of these has a date to find: February has no 30th, and no month has a sixth Monday. The
    // last rule also has a count, which can't end the search, because not one of the five is ever
    // reached. The rule serves as the UID, which keeps the four events apart.
    for (const QByteArray &rule : {QByteArray("FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30"), QByteArray("FREQ=MONTHLY;BYDAY=6MO"),
                                  QByteArray("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"),
                                  QByteArray("FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;COUNT=5")})
        never += "BEGIN:VEVENT\r\nUID:" + rule + "\r\nDTSTART:19700101T000000Z\r\nRRULE:" + rule + "\r\nEND:VEVENT\r\n";
    const Spent nothing = read(calendar(never));
    // The start of the events can't show up either, since 1970 lies outside the window.
    EXPECT_EQ(nothing.occurrences, 0);
    // The limit is for each rule, so a search that finds nothing is given up after its share, and
    // four of them cost at most four shares.
    EXPECT_LE(nothing.work, 4 * CalendarReadBudget::workPerRule);
}

// Titles and places from outside are cut where they are read, to a length
// stated once.
TEST(CalendarReadBudgetTest, LongTextsAreCutWhereTheyAreRead)
{
    const QByteArray title(512 * 1024, 'x');
    // The event has a start but neither an end nor a duration, and it is still expected in the
    // window.
    const QByteArray file = calendar("BEGIN:VEVENT\r\nUID:long\r\nDTSTART:20260302T100000Z\r\nSUMMARY:" + title
                                     + "\r\nLOCATION:" + title + "\r\nEND:VEVENT\r\n");
    CalendarReadBudget budget;
    const QList<EventStoreEvent> events =
        ICalendar::occurrences(file, QStringLiteral("long.ics"), utc(2026, 3, 2), utc(2026, 3, 3), budget).events;
    // Stops the test here if the event is missing, since the lines below read the first element.
    ASSERT_EQ(events.size(), 1);
    // Equal to the limit and not merely below it: a long text is shortened to exactly that length,
    // neither dropped nor cut further. The place is held to the same limit as the title.
    EXPECT_EQ(events[0].title->size(), ICalendar::maximumShownLength);
    EXPECT_EQ(events[0].location->size(), ICalendar::maximumShownLength);
}
