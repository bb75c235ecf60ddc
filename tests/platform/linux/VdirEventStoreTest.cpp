#include "FixtureFolder.h"
#include "MemoryPreferences.h"
#include "WaitFor.h"
#include "platform/linux/VdirEventStore.h"

#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sys/stat.h>

#include <gmock/gmock.h>

namespace {

const QString fixtures = QStringLiteral(AMVO_CALENDAR_FIXTURES);

QDateTime utc(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::utc());
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class VdirEventStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copyFixtureFolder(fixtures, folder.path() + u"/calendars"));
        preferences.setValue(VdirEventStore::rootPreferenceKey, QString(folder.path() + u"/calendars"));
    }
    QString root() const { return folder.path() + u"/calendars"; }

    QTemporaryDir folder;
    MemoryPreferences preferences;
};

TEST_F(VdirEventStoreTest, ExpandsRepeatsAppliesExceptionsAndKeepsTheOtherFilesWhenOneIsBroken)
{
    VdirEventStore store(preferences);
    ASSERT_TRUE(store.hasAccess());

    const QList<EventStoreEvent> events = store.events(utc(3, 2, 0), utc(4, 1, 0));

    QStringList seen;
    for (const EventStoreEvent &event : events)
        seen.append(event.identifier + u' ' + event.startDate.toUTC().toString(Qt::ISODate) + u' '
                    + event.title.value_or(QStringLiteral("-")));
    // Store order: calendars by name, files by name, components in file
    // order. The standup skips its excluded Monday (9 March), follows
    // Berlin into summer time (30 March, 07:30 UTC) and has its moved
    // occurrence (16 March, 11:00 Berlin) from the component that moves it.
    // The broken file contributes nothing.
    EXPECT_EQ(seen, QStringList({u"personal/call.ics 2026-03-02T17:00:00Z Call with New York"_qs,
                                 u"personal/dentist.ics 2026-03-02T15:00:00Z -"_qs,
                                 u"work/offsite.ics 2026-03-02T23:00:00Z Team offsite"_qs,
                                 u"work/standup.ics 2026-03-02T08:30:00Z Standup"_qs,
                                 u"work/standup.ics 2026-03-23T08:30:00Z Standup"_qs,
                                 u"work/standup.ics 2026-03-30T07:30:00Z Standup"_qs,
                                 u"work/standup.ics 2026-03-16T10:00:00Z Standup (moved)"_qs}))
        << seen.join(u'\n').toStdString();

    const EventStoreEvent &call = events[0];
    EXPECT_EQ(call.endDate, utc(3, 2, 17, 30));
    EXPECT_EQ(call.url, QUrl(QStringLiteral("https://video.example.org/room/7")));

    const EventStoreEvent &offsite = events[2];
    EXPECT_TRUE(offsite.isAllDay);
    EXPECT_EQ(offsite.endDate, QDate(2026, 3, 5).startOfDay());

    const EventStoreEvent &standup = events[3];
    EXPECT_EQ(standup.endDate, utc(3, 2, 8, 45));
    EXPECT_EQ(standup.location, QStringLiteral("Room 4"));
    ASSERT_EQ(standup.attendees.size(), 2);
    EXPECT_EQ(standup.attendees[0].name, QStringLiteral("Jane Doe"));
    EXPECT_EQ(standup.attendees[1].address, QStringLiteral("mailto:jack.dunn@example.com"));
    EXPECT_FALSE(standup.attendees[1].name.has_value());
}

TEST_F(VdirEventStoreTest, AnEventOverlappingTheWindowStartCounts)
{
    VdirEventStore store(preferences);
    const QList<EventStoreEvent> events = store.events(utc(3, 2, 8, 40), utc(3, 2, 8, 50));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].startDate, utc(3, 2, 8, 30));
}

TEST_F(VdirEventStoreTest, ReadsInTheBackgroundAndAnswersOnTheMainThread)
{
    VdirEventStore store(preferences);
    const QList<EventStoreEvent> expected = store.events(utc(3, 2, 0), utc(4, 1, 0));

    QObject caller;
    std::optional<QList<EventStoreEvent>> answer;
    QThread *answeredOn = nullptr;
    store.readEvents(utc(3, 2, 0), utc(4, 1, 0), &caller, [&](QList<EventStoreEvent> found) {
        answer = std::move(found);
        answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(answer) << "the answer never comes during the call";
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->size(), expected.size());
    EXPECT_EQ(answeredOn, QThread::currentThread());

    // A caller that is gone by the time the read ends gets nothing.
    bool called = false;
    {
        QObject shortLived;
        store.readEvents(utc(3, 2, 0), utc(4, 1, 0), &shortLived, [&](QList<EventStoreEvent>) { called = true; });
    }
    bool later = false;
    store.readEvents(utc(3, 2, 0), utc(4, 1, 0), &caller, [&](QList<EventStoreEvent>) { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }));
    EXPECT_FALSE(called);
}

TEST_F(VdirEventStoreTest, ZonesTheSystemDoesNotKnowComeFromTheFile)
{
    QFile file(root() + u"/personal/custom-zone.ics");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Office Time\r\n"
               "BEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nDTSTART:19700101T000000\r\n"
               "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:custom-1\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART;TZID=Office Time:20260302T120000\r\nDTEND;TZID=Office Time:20260302T130000\r\n"
               "RRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Custom\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    VdirEventStore store(preferences);
    QList<QDateTime> starts;
    for (const EventStoreEvent &event : store.events(utc(3, 2, 0), utc(3, 10, 0))) {
        if (event.title == u"Custom"_qs)
            starts.append(event.startDate.toUTC());
    }
    EXPECT_EQ(starts, QList<QDateTime>({utc(3, 2, 9), utc(3, 3, 9)}));
}

TEST_F(VdirEventStoreTest, AccessNeedsAReadableRoot)
{
    preferences.setValue(VdirEventStore::rootPreferenceKey, QString(folder.path() + u"/missing"));
    VdirEventStore store(preferences);
    EXPECT_FALSE(store.hasAccess());
    EXPECT_TRUE(store.events(utc(3, 1, 0), utc(4, 1, 0)).isEmpty());

    // Without a preference the root is the calendars folder of the data home.
    preferences.remove(VdirEventStore::rootPreferenceKey);
    EXPECT_EQ(store.root(), qEnvironmentVariable("XDG_DATA_HOME") + u"/calendars");
}

TEST_F(VdirEventStoreTest, ReportsFilesAddedToACalendar)
{
    VdirEventStore store(preferences);
    int changes = 0;
    QObject::connect(&store, &EventStore::changed, [&] { ++changes; });
    QFile::copy(root() + u"/personal/call.ics", root() + u"/personal/call-copy.ics");
    EXPECT_TRUE(waitFor([&] { return changes > 0; }));
}

TEST_F(VdirEventStoreTest, ReadsOpenToDosWithTheirDueDates)
{
    VdirEventStore store(preferences);
    const QList<EventStoreReminder> reminders = store.incompleteReminders();
    QStringList titles;
    for (const EventStoreReminder &reminder : reminders)
        titles.append(reminder.title.value_or(QString()));
    EXPECT_THAT(titles, testing::ElementsAre(u"Buy milk", u"Pay rent", u"Send report"));

    const EventStoreReminder &milk = reminders[0];
    EXPECT_FALSE(milk.dueDate.has_value());
    const EventStoreReminder &rent = reminders[1];
    EXPECT_EQ(rent.dueDate, QDate(2026, 3, 1).startOfDay());
    EXPECT_FALSE(rent.dueHasTime);
    const EventStoreReminder &report = reminders[2];
    EXPECT_EQ(report.identifier, QStringLiteral("tasks/report.ics"));
    EXPECT_EQ(report.externalIdentifier, QStringLiteral("report-1"));
    EXPECT_EQ(report.dueDate, utc(3, 2, 16));
    EXPECT_TRUE(report.dueHasTime);
    EXPECT_EQ(report.priority, 1);
    EXPECT_EQ(report.notes, QStringLiteral("Quarterly numbers"));
    EXPECT_EQ(report.url, QUrl(QStringLiteral("https://reports.example.com/q1")));

    EXPECT_EQ(store.defaultReminderList(), QStringLiteral("tasks"));
}

TEST_F(VdirEventStoreTest, NewRemindersAreWrittenAsPrivateFilesThatReadBack)
{
    VdirEventStore store(preferences);
    const QStringList before = QDir(root() + u"/tasks").entryList(QDir::Files);
    NewReminder reminder;
    reminder.title = QStringLiteral("Call, the plumber; now");
    reminder.notes = QStringLiteral("Line one\nLine two");
    reminder.dueDay = QDate(2026, 3, 4);
    reminder.dueTime = QTime(14, 30);
    reminder.alarmDate = QDateTime(QDate(2026, 3, 4), QTime(14, 30, 15));
    ASSERT_EQ(store.saveNewReminder(QStringLiteral("tasks"), reminder), std::nullopt);

    QStringList added = QDir(root() + u"/tasks").entryList(QDir::Files);
    added.removeIf([&](const QString &name) { return before.contains(name); });
    ASSERT_EQ(added.size(), 1);
    const QString written = root() + u"/tasks/" + added[0];
    EXPECT_TRUE(contentsOf(written).contains(QByteArray("UID:" + added[0].chopped(4).toUtf8())));
    ASSERT_FALSE(written.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(written).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const QByteArray bytes = contentsOf(written);
    EXPECT_TRUE(bytes.contains("DUE:20260304T143000\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("BEGIN:VALARM")) << bytes.constData();
    EXPECT_TRUE(bytes.contains(QByteArray("TRIGGER;VALUE=DATE-TIME:" + reminder.alarmDate->toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8())))
        << bytes.constData();

    bool found = false;
    for (const EventStoreReminder &read : store.incompleteReminders()) {
        if (read.title == reminder.title) {
            found = true;
            EXPECT_EQ(read.notes, reminder.notes);
            EXPECT_EQ(read.dueDate, QDateTime(QDate(2026, 3, 4), QTime(14, 30)));
            EXPECT_TRUE(read.dueHasTime);
        }
    }
    EXPECT_TRUE(found);

    NewReminder dayOnly;
    dayOnly.title = QStringLiteral("Day only");
    dayOnly.dueDay = QDate(2026, 3, 5);
    ASSERT_EQ(store.saveNewReminder(QStringLiteral("tasks"), dayOnly), std::nullopt);
    bool sawDay = false;
    for (const QString &name : QDir(root() + u"/tasks").entryList({QStringLiteral("*.ics")}, QDir::Files)) {
        const QByteArray content = contentsOf(root() + u"/tasks/" + name);
        if (content.contains("SUMMARY:Day only")) {
            sawDay = true;
            EXPECT_TRUE(content.contains("DUE;VALUE=DATE:20260305")) << content.constData();
            EXPECT_FALSE(content.contains("VALARM"));
        }
    }
    EXPECT_TRUE(sawDay);
}

TEST_F(VdirEventStoreTest, CompletingAndReopeningRewritesOnlyTheStatus)
{
    VdirEventStore store(preferences);
    const QDateTime at = utc(3, 2, 9, 15);
    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("tasks/milk.ics"), true, at), std::nullopt);
    QByteArray bytes = contentsOf(root() + u"/tasks/milk.ics");
    EXPECT_TRUE(bytes.contains("STATUS:COMPLETED"));
    EXPECT_TRUE(bytes.contains("COMPLETED:20260302T091500Z"));
    EXPECT_TRUE(bytes.contains("SUMMARY:Buy milk"));
    EXPECT_EQ(store.incompleteReminders().size(), 2);

    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("tasks/milk.ics"), false, at), std::nullopt);
    bytes = contentsOf(root() + u"/tasks/milk.ics");
    EXPECT_TRUE(bytes.contains("STATUS:NEEDS-ACTION"));
    EXPECT_FALSE(bytes.contains("COMPLETED:"));
    EXPECT_EQ(store.incompleteReminders().size(), 3);
}

TEST_F(VdirEventStoreTest, IdentifiersNeverReachOutsideTheRoot)
{
    QFile outside(folder.path() + u"/outside.ics");
    outside.open(QIODevice::WriteOnly);
    outside.write(contentsOf(root() + u"/tasks/milk.ics"));
    outside.close();
    const QByteArray before = contentsOf(outside.fileName());

    VdirEventStore store(preferences);
    for (const QString &identifier : {QStringLiteral("../outside.ics"), QStringLiteral("tasks/../../outside.ics"),
                                      QStringLiteral("/etc/passwd"), QStringLiteral(".hidden/x.ics")}) {
        EXPECT_FALSE(store.reminder(identifier).has_value()) << identifier.toStdString();
        EXPECT_TRUE(store.setReminderCompleted(identifier, true, utc(3, 2, 9)).has_value()) << identifier.toStdString();
    }
    EXPECT_EQ(contentsOf(outside.fileName()), before);
    EXPECT_TRUE(store.saveNewReminder(QStringLiteral(".."), NewReminder{QStringLiteral("x")}).has_value());
}

} // namespace
