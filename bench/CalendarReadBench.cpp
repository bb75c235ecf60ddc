// Reading calendars folders for the coming week, each generated into a
// temporary folder: 5,000 event files in ten calendars (one in ten
// repeating), one 20 MB export of 55,000 events, two of 120 MB (just under
// the largest read; one of them of the smallest events), a folder of long COUNT
// series, and hostile files (100 events repeating every minute; 50 events,
// and one event of 50 rules, repeating every second since 1970; 120 MB of
// lines that close nothing; components nested thousands deep; events of
// millions of lines of one kind; 120 MB of
// events all in the coming week, their END lines as written or misspelt).
// Besides the time per read,
// each reports the peak memory of a read above what the process held
// before it ("peakMiB") and the events found.
#include "base/Preferences.h"
#include "platform/linux/VdirEventStore.h"
#include "services/CalendarService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The one setting the store reads: where the calendars are.
class FixedPreferences final : public Preferences
{
public:
    QJsonValue value(const QString &key) const override { return m_values.value(key); }
    void setValue(const QString &key, const QJsonValue &value) override { m_values.insert(key, value); }
    void remove(const QString &key) override { m_values.remove(key); }

private:
    QJsonObject m_values;
};

// The process's resident peak in KiB since it was last reset.
long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Starts the peak over from what is resident now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

const char *const berlin = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\n"
                           "TZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                           "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                           "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                           "END:VTIMEZONE\r\n";

const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

QString calendarStart()
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n") + QString::fromLatin1(berlin);
}

const QString calendarEnd = QStringLiteral("END:VCALENDAR\r\n");

QString event(int index, const QDateTime &start, const QString &rule)
{
    QString text = QStringLiteral("BEGIN:VEVENT\r\nUID:event-%1@bench\r\nDTSTAMP:20260101T000000Z\r\n").arg(index)
        + u"DTSTART;TZID=Europe/Berlin:" + stamp(start) + u"\r\n" + u"DTEND;TZID=Europe/Berlin:"
        + stamp(start.addSecs(1800)) + u"\r\n" + QStringLiteral("SUMMARY:Event %1\r\n").arg(index)
        + u"LOCATION:Room " + QString::number(index % 40) + u"\r\n"
        + u"DESCRIPTION:Agenda and notes. Join at https://meet.example.com/" + QString::number(index) + u"\r\n"
        + u"ATTENDEE;CN=Jane Doe:mailto:jane@example.com\r\nATTENDEE;CN=Omar Ali:mailto:omar@example.com\r\n";
    if (!rule.isEmpty())
        text += u"RRULE:" + rule + u"\r\nEXDATE;TZID=Europe/Berlin:" + stamp(start.addDays(14)) + u"\r\n";
    return text + QStringLiteral("END:VEVENT\r\n");
}

void write(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

// An event of a year around now, or (one in ten) a series started a year ago.
QString someEvent(int i)
{
    static const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
    static const QStringList rules{QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE"), QStringLiteral("FREQ=DAILY"),
                                   QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=FR"),
                                   QStringLiteral("FREQ=MONTHLY;BYDAY=1TU")};
    const bool repeats = i % 10 == 0;
    const QDateTime start = repeats
        ? QDateTime(QDate(2025, 3, 3).addDays(i % 7), QTime(8 + i % 9, 0), zone)
        : QDateTime(QDate(2026, 3, 2).addDays((i * 37) % 365 - 182), QTime(7 + i % 11, (i % 4) * 15), zone);
    return event(i, start, repeats ? rules[(i / 10) % rules.size()] : QString());
}

struct Folder
{
    QTemporaryDir folder;
    QString path() const { return folder.path(); }
};

Folder &fiveThousandFiles()
{
    static Folder calendars;
    static const bool made = [] {
        for (int i = 0; i < 5000; ++i)
            write(calendars.path() + u"/calendar-" + QString::number(i % 10) + u"/event-" + QString::number(i)
                      + u".ics",
                  calendarStart() + someEvent(i) + calendarEnd);
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

Folder &oneExport()
{
    static Folder calendars;
    static const bool made = [] {
        QString text = calendarStart();
        for (int i = 0; i < 55000; ++i)
            text += someEvent(i);
        write(calendars.path() + u"/export/calendar.ics", text + calendarEnd);
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

// An export just under the size above which a file is not read: about
// 250,000 events, written a piece at a time so that making it leaves
// nothing behind in the process.
Folder &largestExport()
{
    static Folder calendars;
    static const bool made = [] {
        const QString path = calendars.path() + u"/export/calendar.ics";
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(calendarStart().toUtf8());
        for (int i = 0; file.size() < 120LL * 1000 * 1000; ++i)
            file.write(someEvent(i).toUtf8());
        file.write(calendarEnd.toUtf8());
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

// The same size of export made of the smallest events a calendar program
// writes (about 170 bytes each): the read's cost per event weighs most.
Folder &largestExportOfSmallEvents()
{
    static Folder calendars;
    static const bool made = [] {
        const QString path = calendars.path() + u"/export/calendar.ics";
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(calendarStart().toUtf8());
        const QDateTime first(QDate(2018, 1, 1), QTime(9, 0), QTimeZone::utc());
        for (qint64 i = 0; file.size() < 120LL * 1000 * 1000; ++i)
            file.write(QStringLiteral("BEGIN:VEVENT\r\nUID:%1@example.com\r\nDTSTAMP:20260101T000000Z\r\n"
                                      "DTSTART:%2\r\nDURATION:PT30M\r\nSUMMARY:Event %1\r\nEND:VEVENT\r\n")
                           .arg(i)
                           .arg(first.addSecs(i * 600).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                           .toUtf8());
        file.write(calendarEnd.toUtf8());
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

Folder &longSeries()
{
    static Folder calendars;
    static const bool made = [] {
        static const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
        const QStringList rules{QStringLiteral("FREQ=DAILY;COUNT=6000"), QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=3000"),
                                QStringLiteral("FREQ=HOURLY;INTERVAL=3;COUNT=50000"),
                                QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=900")};
        for (int i = 0; i < 100; ++i)
            write(calendars.path() + u"/series/series-" + QString::number(i) + u".ics",
                  calendarStart() + event(i, QDateTime(QDate(2010, 1, 1), QTime(9 + i % 8, 0), zone), rules[i % 4])
                      + calendarEnd);
        write(calendars.path() + u"/series/minutely.ics",
              calendarStart() + event(100, QDateTime(QDate(2026, 3, 1), QTime(0, 0), zone),
                                      QStringLiteral("FREQ=MINUTELY;COUNT=1000000"))
                  + calendarEnd);
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

// The same size of export with stray END lines in every event (some 2.4
// million lines that close nothing), and one event made of nothing else
// but them: the lines the reader passes over weigh as much as the events.
Folder &largestExportOfMalformedLines()
{
    static Folder calendars;
    static const bool made = [] {
        const QString path = calendars.path() + u"/export/calendar.ics";
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(calendarStart().toUtf8());
        const QDateTime first(QDate(2018, 1, 1), QTime(9, 0), QTimeZone::utc());
        for (qint64 i = 0; file.size() < 120LL * 1000 * 1000; ++i)
            file.write(QStringLiteral("BEGIN:VEVENT\r\nUID:%1@example.com\r\nEND:X\r\nDTSTAMP:20260101T000000Z\r\n"
                                      "END:X\r\nDTSTART:%2\r\nEND:X\r\nDURATION:PT30M\r\nSUMMARY:Event %1\r\n"
                                      "END:X\r\nEND:VEVENT\r\n")
                           .arg(i)
                           .arg(first.addSecs(i * 600).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                           .toUtf8());
        file.write(calendarEnd.toUtf8());
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

// 120 MB of small events that all fall in the coming week, their END lines
// as written or, in the second, misspelt (END:VEVNT), so that every event
// ends where the next begins and is closed by the reader.
Folder &largestExportOfThisWeek(bool misspelt)
{
    static Folder calendars[2];
    static bool made[2] = {false, false};
    Folder &folder = calendars[misspelt ? 1 : 0];
    if (made[misspelt ? 1 : 0])
        return folder;
    made[misspelt ? 1 : 0] = true;
    const QString path = folder.path() + u"/export/calendar.ics";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(calendarStart().toUtf8());
    const QString end = misspelt ? QStringLiteral("END:VEVNT\r\n") : QStringLiteral("END:VEVENT\r\n");
    for (qint64 i = 0; file.size() < 120LL * 1000 * 1000; ++i)
        file.write(QStringLiteral("BEGIN:VEVENT\r\nUID:%1@example.com\r\nDTSTAMP:20260101T000000Z\r\n"
                                  "DTSTART:%2\r\nDURATION:PT30M\r\nSUMMARY:Event %1\r\n")
                       .arg(i)
                       .arg(now.addSecs(3600 + (i * 37 % 9000) * 60).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                       .toUtf8()
                   + end.toUtf8());
    file.write(calendarEnd.toUtf8());
    return folder;
}

Folder &oneEventOfMalformedLines()
{
    static Folder calendars;
    static const bool made = [] {
        const QString path = calendars.path() + u"/export/calendar.ics";
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(calendarStart().toUtf8());
        file.write("BEGIN:VEVENT\r\nUID:stray@example.com\r\nDTSTART:20260302T100000Z\r\nSUMMARY:Stray\r\n");
        const QByteArray strays = QByteArray("END:X\r\n").repeated(1 << 16);
        while (file.size() < 120LL * 1000 * 1000)
            file.write(strays);
        file.write("END:VEVENT\r\n" + calendarEnd.toUtf8());
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

// An event holding N components that never end (BEGIN:X), then N END
// lines of another kind (END:Y), beside a calendar of ordinary events.
Folder &nestedComponents(qint64 depth)
{
    static QHash<qint64, Folder *> made;
    if (Folder *folder = made.value(depth))
        return *folder;
    auto *calendars = new Folder;
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:nested\r\n"
                      "DTSTART:20260302T100000Z\r\nSUMMARY:Nested\r\n";
    text += QByteArray("BEGIN:X\r\n").repeated(depth) + QByteArray("END:Y\r\n").repeated(depth);
    QFile file(calendars->path() + u"/shared/nested.ics");
    QDir().mkpath(QFileInfo(file).absolutePath());
    file.open(QIODevice::WriteOnly);
    file.write(text + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    for (int i = 0; i < 50; ++i)
        write(calendars->path() + u"/personal/event-" + QString::number(i) + u".ics",
              calendarStart() + someEvent(i) + calendarEnd);
    made.insert(depth, calendars);
    return *calendars;
}

// One file of a shape libical is handed whole: `lines` copies of `line`
// between `before` and `after`.
Folder &linesOfOneShape(const char *name, const QByteArray &before, const QByteArray &line, qint64 lines,
                        const QByteArray &after)
{
    static QHash<QByteArray, Folder *> made;
    if (Folder *folder = made.value(name))
        return *folder;
    auto *calendars = new Folder;
    QFile file(calendars->path() + u"/shared/" + QString::fromLatin1(name) + u".ics");
    QDir().mkpath(QFileInfo(file).absolutePath());
    file.open(QIODevice::WriteOnly);
    file.write(before);
    const QByteArray chunk = line.repeated(4096);
    for (qint64 written = 0; written < lines; written += 4096)
        file.write(written + 4096 <= lines ? chunk : line.repeated(lines - written));
    file.write(after);
    made.insert(name, calendars);
    return *calendars;
}

const QByteArray someEventText = "BEGIN:VEVENT\r\nUID:shape\r\nDTSTART:20260302T100000Z\r\n"
                                 "DURATION:PT1H\r\nSUMMARY:Shape\r\nEND:VEVENT\r\n";

// A million unknown lines among the calendar's own properties.
Folder &calendarPropertiesOfUnknownLines()
{
    return linesOfOneShape("properties", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", "X-A:1\r\n", 1 << 20,
                           someEventText + "END:VCALENDAR\r\n");
}

// One event of 2.9 million unknown lines.
Folder &eventOfUnknownLines()
{
    return linesOfOneShape("event", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:long\r\n"
                           "DTSTART:20260302T100000Z\r\nSUMMARY:Long\r\n", "X-A:1\r\n", 2900000,
                           "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// One event of 2.9 million attendees, and one of 2.9 million copies of
// an EXDATE line, before its title.
Folder &eventOfAttendees()
{
    return linesOfOneShape("attendees", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:long\r\n"
                           "DTSTART:20260302T100000Z\r\n", "ATTENDEE;CN=Guest:mailto:guest@example.com\r\n", 2900000,
                           "SUMMARY:Long\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

Folder &eventOfExceptions()
{
    return linesOfOneShape("exceptions", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:long\r\n"
                           "DTSTART:20260302T100000Z\r\nRRULE:FREQ=DAILY\r\n", "EXDATE:20260303T100000Z\r\n", 2900000,
                           "SUMMARY:Long\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

// A zone of 256 k components that never end.
Folder &zoneOfNestedComponents()
{
    return linesOfOneShape("zone", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Deep\r\n",
                           "BEGIN:X\r\n", 256000, "END:VTIMEZONE\r\n" + someEventText + "END:VCALENDAR\r\n");
}

// 100 events, each repeating every minute for ever.
Folder &everyMinute()
{
    static Folder calendars;
    static const bool made = [] {
        QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Flood//EN\r\n");
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("BEGIN:VEVENT\r\nUID:flood-%1\r\nDTSTAMP:20260101T000000Z\r\n"
                                   "DTSTART:20260101T000000Z\r\nDURATION:PT1M\r\nSUMMARY:Flood %1\r\n"
                                   "RRULE:FREQ=MINUTELY\r\nEND:VEVENT\r\n")
                        .arg(i);
        write(calendars.path() + u"/shared/flood.ics", text + calendarEnd);
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

// 50 events repeating every second since 1970.
Folder &everySecond()
{
    static Folder calendars;
    static const bool made = [] {
        QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
        for (int i = 0; i < 50; ++i)
            text += QStringLiteral("BEGIN:VEVENT\r\nUID:s%1\r\nDTSTART:19700101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n"
                                   "END:VEVENT\r\n")
                        .arg(i);
        write(calendars.path() + u"/shared/seconds.ics", text + calendarEnd);
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

// One event of 50 rules repeating every second since 1970: a 1 KB file.
Folder &fiftyRules()
{
    static Folder calendars;
    static const bool made = [] {
        QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:s\r\n"
                                      "DTSTART:19700101T000000Z\r\n");
        for (int i = 0; i < 50; ++i)
            text += QStringLiteral("RRULE:FREQ=SECONDLY\r\n");
        write(calendars.path() + u"/shared/rules.ics", text + QStringLiteral("END:VEVENT\r\n") + calendarEnd);
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

void readWeek(benchmark::State &state, Folder &calendars)
{
    FixedPreferences preferences;
    preferences.setValue(VdirEventStore::rootPreferenceKey, calendars.path());
    VdirEventStore store(preferences);
    const auto [from, to] = CalendarService::window(now, 7);
    qsizetype count = 0;
    long peak = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        resetPeak();
        const QList<CalendarEvent> events = CalendarService::upcomingEvents(store.events(from, to));
        count = events.size();
        peak = std::max(peak, peakKiB() - before);
        benchmark::DoNotOptimize(count);
    }
    state.counters["events"] = double(count);
    state.counters["peakMiB"] = double(peak) / 1024.0;
}

void fiveThousandEventFiles(benchmark::State &state)
{
    readWeek(state, fiveThousandFiles());
}
BENCHMARK(fiveThousandEventFiles)->Unit(benchmark::kMillisecond);

void twentyMegabyteExport(benchmark::State &state)
{
    readWeek(state, oneExport());
}
BENCHMARK(twentyMegabyteExport)->Unit(benchmark::kMillisecond);

// Besides the peak, "peakPerFileSize" is the peak over the file's size.
void hundredTwentyMegabyteExport(benchmark::State &state)
{
    Folder &calendars = largestExport();
    readWeek(state, calendars);
    state.counters["peakPerFileSize"] = state.counters["peakMiB"] * 1024 * 1024
        / double(QFileInfo(calendars.path() + u"/export/calendar.ics").size());
}
BENCHMARK(hundredTwentyMegabyteExport)->Unit(benchmark::kMillisecond)->Iterations(2);

void hundredTwentyMegabytesOfSmallEvents(benchmark::State &state)
{
    Folder &calendars = largestExportOfSmallEvents();
    readWeek(state, calendars);
    state.counters["peakPerFileSize"] = state.counters["peakMiB"] * 1024 * 1024
        / double(QFileInfo(calendars.path() + u"/export/calendar.ics").size());
}
BENCHMARK(hundredTwentyMegabytesOfSmallEvents)->Unit(benchmark::kMillisecond)->Iterations(2);

void hundredTwentyMegabytesOfMalformedLines(benchmark::State &state)
{
    Folder &calendars = largestExportOfMalformedLines();
    readWeek(state, calendars);
    state.counters["peakPerFileSize"] = state.counters["peakMiB"] * 1024 * 1024
        / double(QFileInfo(calendars.path() + u"/export/calendar.ics").size());
}
BENCHMARK(hundredTwentyMegabytesOfMalformedLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void hundredTwentyMegabytesOfThisWeek(benchmark::State &state)
{
    Folder &calendars = largestExportOfThisWeek(state.range(0) != 0);
    readWeek(state, calendars);
    state.counters["peakPerFileSize"] = state.counters["peakMiB"] * 1024 * 1024
        / double(QFileInfo(calendars.path() + u"/export/calendar.ics").size());
}
// 0: the END lines as written; 1: misspelt.
BENCHMARK(hundredTwentyMegabytesOfThisWeek)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(2);

void oneEventOfHundredTwentyMegabytesOfMalformedLines(benchmark::State &state)
{
    Folder &calendars = oneEventOfMalformedLines();
    readWeek(state, calendars);
    state.counters["peakPerFileSize"] = state.counters["peakMiB"] * 1024 * 1024
        / double(QFileInfo(calendars.path() + u"/export/calendar.ics").size());
}
BENCHMARK(oneEventOfHundredTwentyMegabytesOfMalformedLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void componentsNestedInAnEvent(benchmark::State &state)
{
    readWeek(state, nestedComponents(state.range(0)));
}
BENCHMARK(componentsNestedInAnEvent)->Unit(benchmark::kMillisecond)->Arg(8000)->Arg(32000)->Arg(256000)->Iterations(1);

// Besides the peak, "peakPerFileSize" is the peak over the file's size.
void readShape(benchmark::State &state, Folder &calendars, const QString &name)
{
    readWeek(state, calendars);
    state.counters["peakPerFileSize"] = state.counters["peakMiB"] * 1024 * 1024
        / double(QFileInfo(calendars.path() + u"/shared/" + name + u".ics").size());
}

void millionUnknownCalendarProperties(benchmark::State &state)
{
    readShape(state, calendarPropertiesOfUnknownLines(), QStringLiteral("properties"));
}
BENCHMARK(millionUnknownCalendarProperties)->Unit(benchmark::kMillisecond)->Iterations(1);

void eventOfMillionsOfUnknownProperties(benchmark::State &state)
{
    readShape(state, eventOfUnknownLines(), QStringLiteral("event"));
}
BENCHMARK(eventOfMillionsOfUnknownProperties)->Unit(benchmark::kMillisecond)->Iterations(1);

void eventOfMillionsOfAttendees(benchmark::State &state)
{
    readShape(state, eventOfAttendees(), QStringLiteral("attendees"));
}
BENCHMARK(eventOfMillionsOfAttendees)->Unit(benchmark::kMillisecond)->Iterations(1);

void eventOfMillionsOfExceptions(benchmark::State &state)
{
    readShape(state, eventOfExceptions(), QStringLiteral("exceptions"));
}
BENCHMARK(eventOfMillionsOfExceptions)->Unit(benchmark::kMillisecond)->Iterations(1);

void zoneOfDeeplyNestedComponents(benchmark::State &state)
{
    readShape(state, zoneOfNestedComponents(), QStringLiteral("zone"));
}
BENCHMARK(zoneOfDeeplyNestedComponents)->Unit(benchmark::kMillisecond)->Iterations(1);

void longCountSeries(benchmark::State &state)
{
    readWeek(state, longSeries());
}
BENCHMARK(longCountSeries)->Unit(benchmark::kMillisecond);

void hundredEventsEveryMinute(benchmark::State &state)
{
    readWeek(state, everyMinute());
}
BENCHMARK(hundredEventsEveryMinute)->Unit(benchmark::kMillisecond);

void fiftyEventsEverySecondSince1970(benchmark::State &state)
{
    readWeek(state, everySecond());
}
BENCHMARK(fiftyEventsEverySecondSince1970)->Unit(benchmark::kMillisecond);

void fiftyRulesEverySecondSince1970(benchmark::State &state)
{
    readWeek(state, fiftyRules());
}
BENCHMARK(fiftyRulesEverySecondSince1970)->Unit(benchmark::kMillisecond);

// Processor time of the whole process (every thread), in seconds.
double cpuSeconds()
{
    timespec spent {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

// One refresh as the application makes it: the store reads on its own
// thread, the answer is turned into what the cards show on this one and
// kept, as the state keeps it, until the next answer replaces it.
struct Refreshing
{
    FixedPreferences preferences;
    std::unique_ptr<VdirEventStore> store;
    QList<CalendarEvent> shown;

    explicit Refreshing(const QString &root)
    {
        preferences.setValue(VdirEventStore::rootPreferenceKey, root);
        store = std::make_unique<VdirEventStore>(preferences);
    }
    void refresh(const QDateTime &at)
    {
        const auto [from, to] = CalendarService::window(at, 7);
        QEventLoop loop;
        QObject context;
        store->readEvents(from, to, &context, [&](EventStoreEvents read) {
            shown = CalendarService::upcomingEvents(read.events);
            if (!read.partial)
                loop.quit();
        });
        loop.exec();
    }
    // Lets the store hear of the files that changed, as the event loop
    // would before the next refresh.
    static void settle()
    {
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

// A sync client that replaces a 120 MB export four times: memory at rest
// after each read ("restNMiB", above what the process held before the
// first) and the peak of each read above the rest before it ("peakNMiB").
void replacedHundredTwentyMegabyteExport(benchmark::State &state)
{
    Folder &calendars = largestExport();
    const QString path = calendars.path() + u"/export/calendar.ics";
    const QString copy = calendars.path() + u"/calendar.copy";
    QFile::remove(copy);
    QFile::copy(path, copy);
    for (auto _ : state) {
        const long before = residentKiB();
        Refreshing refreshing(calendars.path());
        for (int read = 1; read <= 5; ++read) {
            if (read > 1) {
                // A new file of the same events, renamed over the old one.
                QFile::remove(path + u".new");
                QFile::copy(copy, path + u".new");
                std::rename(QFile::encodeName(path + u".new").constData(), QFile::encodeName(path).constData());
                Refreshing::settle();
            }
            const long rest = residentKiB();
            resetPeak();
            refreshing.refresh(now);
            const long peak = peakKiB();
            Refreshing::settle();
            state.counters["peak" + std::to_string(read) + "MiB"] = double(peak - rest) / 1024.0;
            state.counters["rest" + std::to_string(read) + "MiB"] = double(residentKiB() - before) / 1024.0;
        }
    }
}
BENCHMARK(replacedHundredTwentyMegabyteExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// 50,000 files of one event each (about 9 MB of text), every event in the
// next hours: memory at rest after the read above what the process held
// before ("restMiB"), and the processor time of the first read, of a
// refresh with nothing changed and of one after a file changed ("cpu…s").
Folder &fiftyThousandFiles()
{
    static Folder calendars;
    static const bool made = [] {
        QDir().mkpath(calendars.path() + u"/flood");
        for (int i = 0; i < 50000; ++i) {
            const QDateTime start = now.addSecs(600 + qint64(i) * 1);
            write(calendars.path() + u"/flood/event-" + QString::number(i) + u".ics",
                  QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Sync//EN\r\nBEGIN:VEVENT\r\n"
                                 "UID:flood-%1@example.com\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:%2\r\n"
                                 "DURATION:PT30M\r\nSUMMARY:Event %1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                      .arg(i)
                      .arg(start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))));
        }
        return true;
    }();
    Q_UNUSED(made);
    return calendars;
}

void fiftyThousandEventFiles(benchmark::State &state)
{
    Folder &calendars = fiftyThousandFiles();
    for (auto _ : state) {
        const long before = residentKiB();
        Refreshing refreshing(calendars.path());
        Refreshing::settle();
        double start = cpuSeconds();
        refreshing.refresh(now);
        state.counters["cpuFirstReadS"] = cpuSeconds() - start;
        Refreshing::settle();
        state.counters["restMiB"] = double(residentKiB() - before) / 1024.0;
        start = cpuSeconds();
        refreshing.refresh(now.addSecs(1));
        state.counters["cpuUnchangedS"] = cpuSeconds() - start;
        write(calendars.path() + u"/flood/event-25000.ics",
              QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:flood-25000@example.com\r\n"
                             "DTSTART:20260302T091500Z\r\nDURATION:PT30M\r\nSUMMARY:Changed\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n"));
        Refreshing::settle();
        start = cpuSeconds();
        refreshing.refresh(now.addSecs(2));
        state.counters["cpuOneChangedS"] = cpuSeconds() - start;
        state.counters["events"] = double(refreshing.shown.size());
    }
}
BENCHMARK(fiftyThousandEventFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
