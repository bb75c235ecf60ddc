// Calendar files of shapes real programs write that hold far more of one
// kind of line than usual (thousands of attendees, of exceptions, of
// zones) or are not UTF-8: what the reader uses is read wherever it stands.
#include "MemoryPreferences.h"
#include "platform/linux/ICalendarScanner.h"
#include "platform/linux/VdirEventStore.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimeZone>

#include <libical/ical.h>

#include <gmock/gmock.h>

namespace {

QDateTime utc2026(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::utc());
}

QByteArray attendees(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "ATTENDEE;CN=Guest " + QByteArray::number(i) + ";ROLE=REQ-PARTICIPANT:mailto:guest" + QByteArray::number(i)
            + "@example.com\r\n";
    return lines;
}

class CalendarFileShapesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(root() + u"/work"));
        preferences.setValue(VdirEventStore::rootPreferenceKey, root());
    }
    QString root() const { return folder.path() + u"/calendars"; }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(root() + u"/work/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray contentsOf(const QString &name)
    {
        QFile file(root() + u"/work/" + name);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir folder;
    MemoryPreferences preferences;
};

// A meeting of 5,000 guests as desktop mail clients (properties in
// alphabetical order, attendees first) and web calendars (the start first,
// the attendees before the title) export it, and one whose vendor lines
// come first: each property is read, and no line is malformed.
TEST_F(CalendarFileShapesTest, AMeetingOfThousandsOfGuestsKeepsWhatItSaysWhereverTheyStand)
{
    const QByteArray start = "DTSTART:20260303T090000Z\r\nDTEND:20260303T100000Z\r\n";
    const QByteArray said = "DESCRIPTION:Quarterly numbers\r\nLOCATION:Main hall\r\nSUMMARY:All hands\r\n";
    const QByteArray vendor = QByteArray("X-VENDOR-NOTE:1\r\n").repeated(10000);
    struct Case
    {
        const char *name;
        QByteArray event;
    };
    const Case cases[] = {
        {"attendees first", attendees(5000) + start + said + "UID:all-hands\r\n"},
        {"attendees before the title", "UID:all-hands\r\n" + start + attendees(5000) + said},
        {"vendor lines first", vendor + attendees(5000) + "UID:all-hands\r\n" + start + said},
    };
    for (const Case &c : cases) {
        write(QStringLiteral("meeting.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n" + c.event
                                                 + "END:VEVENT\r\nEND:VCALENDAR\r\n");
        VdirEventStore store(preferences);
        const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
        ASSERT_EQ(read.events.size(), 1) << c.name;
        const EventStoreEvent &meeting = read.events.first();
        EXPECT_EQ(meeting.title, u"All hands"_qs) << c.name;
        EXPECT_EQ(meeting.location, u"Main hall"_qs) << c.name;
        EXPECT_EQ(meeting.notes, u"Quarterly numbers"_qs) << c.name;
        EXPECT_EQ(meeting.startDate, utc2026(3, 3, 9)) << c.name;
        EXPECT_EQ(meeting.endDate, utc2026(3, 3, 10)) << c.name;
        EXPECT_EQ(meeting.attendeeCount, 5000) << c.name;
        EXPECT_EQ(meeting.attendees.first().name, u"Guest 0"_qs) << c.name;
        EXPECT_EQ(read.skippedLines, 0) << c.name;
    }
}

// A daily rota whose 5,000 cancelled shifts come before its title: every
// one stays cancelled, the last of them in the week read.
TEST_F(CalendarFileShapesTest, ARotaKeepsEveryCancelledShift)
{
    const QDate lastCancelled(2026, 3, 5);
    QByteArray exceptions;
    for (int day = 4999; day >= 0; --day)
        exceptions += "EXDATE:" + lastCancelled.addDays(-day).toString(u"yyyyMMdd'T'060000'Z'").toLatin1() + "\r\n";
    write(QStringLiteral("rota.ics"),
          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:rota\r\nDTSTART:20100101T060000Z\r\n"
          "DURATION:PT8H\r\nRRULE:FREQ=DAILY\r\n"
              + exceptions + "SUMMARY:Early shift\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    VdirEventStore store(preferences);
    const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
    QStringList shifts;
    for (const EventStoreEvent &shift : read.events)
        shifts.append(shift.title.value_or(QString()) + u' ' + shift.startDate.toUTC().toString(Qt::ISODate));
    EXPECT_EQ(shifts, QStringList({u"Early shift 2026-03-06T06:00:00Z"_qs, u"Early shift 2026-03-07T06:00:00Z"_qs,
                                   u"Early shift 2026-03-08T06:00:00Z"_qs}));
    EXPECT_EQ(read.skippedLines, 0);
}

// A to-do sent to 5,000 people, its attendees first: its title, due date
// and flag are read, and it is completed from the card.
TEST_F(CalendarFileShapesTest, AToDoOfThousandsOfAttendeesIsReadAndCompleted)
{
    write(QStringLiteral("report.ics"),
          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\n" + attendees(5000)
              + "DTSTAMP:20260101T080000Z\r\nDUE:20260304T170000Z\r\nSTATUS:NEEDS-ACTION\r\n"
                "SUMMARY:Send the report\r\nUID:report\r\nX-AMVO-FLAGGED:TRUE\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    VdirEventStore store(preferences);
    const std::optional<EventStoreReminder> report = store.reminder(QStringLiteral("work/report.ics"));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->title, u"Send the report"_qs);
    EXPECT_EQ(report->dueDate, utc2026(3, 4, 17));
    EXPECT_TRUE(report->isFlagged);
    EXPECT_FALSE(report->isCompleted);

    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("work/report.ics"), true, utc2026(3, 2, 9)), std::nullopt);
    EXPECT_TRUE(store.reminder(QStringLiteral("work/report.ics"))->isCompleted);
    const QByteArray written = contentsOf(QStringLiteral("report.ics"));
    EXPECT_TRUE(written.contains("STATUS:COMPLETED\r\n"));
    EXPECT_TRUE(written.contains(attendees(5000)));
}

// An export of 26 zones as libical itself writes them (some 5,000 lines
// of zones), an event in each, and last a zone under a display name
// rather than a zone's name: each event at its own zone's time, no line
// malformed.
TEST_F(CalendarFileShapesTest, EveryZoneOfALargeExportCounts)
{
    const QList<QByteArray> names{
        "Europe/London",       "Europe/Berlin",    "Europe/Moscow",       "America/New_York", "America/Chicago",
        "America/Denver",      "America/Los_Angeles", "America/Sao_Paulo", "America/Santiago", "America/Halifax",
        "Asia/Tehran",         "Asia/Kolkata",     "Europe/Dublin",          "America/Havana",    "Asia/Jerusalem",
        "Europe/Istanbul",      "Africa/Cairo",     "Europe/Brussels", "Australia/Sydney", "Australia/Perth",
        "Australia/Adelaide",  "Pacific/Auckland", "Pacific/Apia",        "Atlantic/Azores",  "Europe/Lisbon",
        "America/St_Johns"};
    ASSERT_EQ(names.size(), 26);
    QByteArray zones;
    QByteArray events;
    QMap<QString, QDateTime> wanted;
    const auto add = [&](const QByteArray &tzid, const QByteArray &zone, const QByteArray &iana, int index) {
        zones += zone;
        const QString title = u"Meeting " + QString::number(index);
        events += "BEGIN:VEVENT\r\nUID:zone-" + QByteArray::number(index) + "\r\nDTSTART;TZID=\"" + tzid
            + "\":20260303T100000\r\nDURATION:PT1H\r\nSUMMARY:" + title.toUtf8() + "\r\nEND:VEVENT\r\n";
        wanted.insert(title, QDateTime(QDate(2026, 3, 3), QTime(10, 0), QTimeZone(iana)).toUTC());
    };
    for (int index = 0; index < names.size(); ++index) {
        icaltimezone *zone = icaltimezone_get_builtin_timezone(names[index].constData());
        ASSERT_NE(zone, nullptr) << names[index].constData();
        add(icaltimezone_get_tzid(zone), icalcomponent_as_ical_string(icaltimezone_get_component(zone)), names[index],
            index);
    }
    ASSERT_GT(zones.count('\n'), 4096);
    const QByteArray displayName = "(UTC+09:30) Adelaide";
    add(displayName,
        QByteArray(icalcomponent_as_ical_string(
                       icaltimezone_get_component(icaltimezone_get_builtin_timezone("Australia/Adelaide"))))
            .replace("TZID:/freeassociation.sourceforge.net/Australia/Adelaide", QByteArray("TZID:" + displayName)),
        "Australia/Adelaide", 26);
    write(QStringLiteral("zones.ics"),
          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//libical//EN\r\n" + zones + events + "END:VCALENDAR\r\n");

    VdirEventStore store(preferences);
    const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
    QMap<QString, QDateTime> found;
    for (const EventStoreEvent &event : read.events)
        found.insert(event.title.value_or(QString()), event.startDate.toUTC());
    EXPECT_EQ(found, wanted);
    EXPECT_EQ(read.skippedLines, 0);
}

// A calendar saved in UTF-16 with its byte order mark, either way round,
// reads as its UTF-8 self, and a to-do in it is completed in UTF-16.
TEST_F(CalendarFileShapesTest, AUtf16CalendarIsRead)
{
    const QString text = u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:utf16\r\n"
                         u"DTSTART:20260303T090000Z\r\nDURATION:PT1H\r\nSUMMARY:Café with Zoë\r\nEND:VEVENT\r\n"
                         u"BEGIN:VTODO\r\nUID:call\r\nSUMMARY:Call Zoë\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
                         u"END:VCALENDAR\r\n"_qs;
    for (const QStringConverter::Encoding encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder(text);
        write(QStringLiteral("windows.ics"), bytes);
        VdirEventStore store(preferences);

        const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
        ASSERT_EQ(read.events.size(), 1) << int(encoding);
        EXPECT_EQ(read.events.first().title, u"Café with Zoë"_qs);
        EXPECT_EQ(read.events.first().startDate, utc2026(3, 3, 9));
        const QString call = u"work/windows.ics"_qs;
        ASSERT_TRUE(store.reminder(call).has_value()) << int(encoding);
        EXPECT_EQ(store.reminder(call)->title, u"Call Zoë"_qs);

        ASSERT_EQ(store.setReminderCompleted(call, true, utc2026(3, 2, 9)), std::nullopt) << int(encoding);
        const QByteArray written = contentsOf(QStringLiteral("windows.ics"));
        EXPECT_TRUE(written.startsWith(bytes.first(2))) << int(encoding);
        EXPECT_TRUE(written.contains(QByteArray(encoder(u"STATUS:COMPLETED\r\n"_qs)))) << int(encoding);
        EXPECT_TRUE(store.reminder(call)->isCompleted) << int(encoding);
    }
}

} // namespace
