// Reading a calendars folder for the coming week: 2,000 events in ten
// calendars, 200 of them repeating, generated into a temporary folder.
#include "platform/Preferences.h"
#include "platform/linux/VdirEventStore.h"
#include "services/CalendarService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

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

const char *const berlin = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\n"
                           "TZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                           "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                           "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                           "END:VTIMEZONE\r\n";

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

void writeEvent(const QString &path, int index, const QDateTime &start, const QString &rule)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n") + QString::fromLatin1(berlin)
        + QStringLiteral("BEGIN:VEVENT\r\nUID:event-%1@bench\r\nDTSTAMP:20260101T000000Z\r\n").arg(index)
        + u"DTSTART;TZID=Europe/Berlin:" + stamp(start) + u"\r\n" + u"DTEND;TZID=Europe/Berlin:"
        + stamp(start.addSecs(1800)) + u"\r\n" + QStringLiteral("SUMMARY:Event %1\r\n").arg(index)
        + u"LOCATION:Room " + QString::number(index % 40) + u"\r\n"
        + u"DESCRIPTION:Agenda and notes. Join at https://meet.example.com/" + QString::number(index) + u"\r\n"
        + u"ATTENDEE;CN=Jane Doe:mailto:jane@example.com\r\nATTENDEE;CN=Omar Ali:mailto:omar@example.com\r\n";
    if (!rule.isEmpty())
        text += u"RRULE:" + rule + u"\r\nEXDATE;TZID=Europe/Berlin:" + stamp(start.addDays(14)) + u"\r\n";
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

struct Calendars
{
    QTemporaryDir folder;
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

    Calendars()
    {
        const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
        const QStringList rules{QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE"), QStringLiteral("FREQ=DAILY"),
                                QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=FR"),
                                QStringLiteral("FREQ=MONTHLY;BYDAY=1TU")};
        for (int i = 0; i < 2000; ++i) {
            const QString calendar = folder.path() + u"/calendar-" + QString::number(i % 10);
            QDir().mkpath(calendar);
            const bool repeats = i % 10 == 0;
            // Single events spread over a year around now; repeating ones
            // started a year ago.
            const QDateTime start = repeats
                ? QDateTime(QDate(2025, 3, 3).addDays(i % 7), QTime(8 + i % 9, 0), zone)
                : QDateTime(QDate(2026, 3, 2).addDays((i * 37) % 365 - 182), QTime(7 + i % 11, (i % 4) * 15), zone);
            writeEvent(calendar + u"/event-" + QString::number(i) + u".ics", i, start,
                       repeats ? rules[(i / 10) % rules.size()] : QString());
        }
    }
};

void upcomingWeek(benchmark::State &state)
{
    static Calendars calendars;
    FixedPreferences preferences;
    preferences.setValue(VdirEventStore::rootPreferenceKey, calendars.folder.path());
    VdirEventStore store(preferences);
    const auto [from, to] = CalendarService::window(calendars.now, 7);
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<CalendarEvent> events = CalendarService::upcomingEvents(store.events(from, to));
        count = events.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["events"] = double(count);
}
BENCHMARK(upcomingWeek)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
