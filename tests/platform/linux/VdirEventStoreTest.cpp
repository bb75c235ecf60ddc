/*
 * Runs the calendar store against real files: the fixture calendars are copied into a temporary
 * folder, a test adds, damages or rewrites files there, and then compares the events, reminders or
 * bytes that result. The direct calls return their result at once, while readEvents and
 * checkAccess answer later through the event loop, so those tests spin it with waitFor. Tests
 * about change notices first let the store go idle and process events, so that its watches stand
 * before a file is touched. The counters filesParsed and filesLookedAt show what the store took
 * from its cache.
 */
#include "FixtureFolder.h"
#include "MemoryPreferences.h"
#include "Slowdown.h"
#include "WaitFor.h"
#include "platform/linux/CalendarReadBudget.h"
#include "platform/linux/ICalendarScanner.h"
#include "platform/linux/VdirEventStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QThread>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gmock/gmock.h>

namespace {

const QString fixtures = QStringLiteral(AMVO_CALENDAR_FIXTURES);

QDateTime utc2026(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::utc());
}

// A file that cannot be opened gives empty bytes rather than a failure, so callers check for
// contents they expect to find.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Opening with WriteOnly empties an existing file and writes it in place, without a rename. The
// file is closed on return, so a store may read it straight after. A failed assertion leaves only
// this helper, not the test that called it.
void writeCalendarFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The store is built in each test rather than here, because many tests have to prepare files or
// change the root first. Being local to the test, it is gone before the preferences it refers to
// and before the folder is removed.
class VdirEventStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A copy, since tests rewrite, complete and delete these files.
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

    // The window takes in 29 March, when Berlin changes to summer time, so a repeat kept at a
    // fixed UTC time would show as an hour off on the 30th.
    const QList<EventStoreEvent> events = store.events(utc2026(3, 2, 0), utc2026(4, 1, 0));

    // Starts are written in UTC, so timed events compare the same in any zone the machine has, and
    // a missing title shows as "-", which keeps it apart from an empty one.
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
    EXPECT_EQ(call.endDate, utc2026(3, 2, 17, 30));
    EXPECT_EQ(call.url, QUrl(QStringLiteral("https://video.example.org/room/7")));

    // An all-day event runs between local midnights, and its end is exclusive: from the start of
    // the 3rd, seen above as 23:00 UTC on the 2nd, to the start of the 5th, which covers the 3rd
    // and the 4th.
    const EventStoreEvent &offsite = events[2];
    EXPECT_TRUE(offsite.isAllDay);
    EXPECT_EQ(offsite.endDate, QDate(2026, 3, 5).startOfDay());

    const EventStoreEvent &standup = events[3];
    EXPECT_EQ(standup.endDate, utc2026(3, 2, 8, 45));
    EXPECT_EQ(standup.location, QStringLiteral("Room 4"));
    ASSERT_EQ(standup.attendees.size(), 2);
    EXPECT_EQ(standup.attendees[0].name, QStringLiteral("Jane Doe"));
    EXPECT_EQ(standup.attendees[1].address, QStringLiteral("mailto:jack.dunn@example.com"));
    // An attendee without a name has no value here, not an empty string, so a caller can fall back
    // to the address.
    EXPECT_FALSE(standup.attendees[1].name.has_value());
}

TEST_F(VdirEventStoreTest, AnEventOverlappingTheWindowStartCounts)
{
    VdirEventStore store(preferences);
    // The standup runs from 08:30 to 08:45, so it begins before this window and ends inside it.
    // Its start is returned as it is, not cut to 08:40.
    const QList<EventStoreEvent> events = store.events(utc2026(3, 2, 8, 40), utc2026(3, 2, 8, 50));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].startDate, utc2026(3, 2, 8, 30));
}

TEST_F(VdirEventStoreTest, ReadsInTheBackgroundAndAnswersOnTheMainThread)
{
    VdirEventStore store(preferences);
    // The direct read gives the reference that the background read is measured against.
    const QList<EventStoreEvent> expected = store.events(utc2026(3, 2, 0), utc2026(4, 1, 0));

    QObject caller;
    std::optional<EventStoreEvents> answer;
    QThread *answeredOn = nullptr;
    store.readEvents(utc2026(3, 2, 0), utc2026(4, 1, 0), &caller, [&](EventStoreEvents found) {
        answer = std::move(found);
        answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(answer) << "the answer never comes during the call";
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->events.size(), expected.size());
    EXPECT_FALSE(answer->incomplete);
    EXPECT_EQ(answeredOn, QThread::currentThread());

    // A caller that is gone by the time the read ends gets nothing.
    bool called = false;
    {
        // Leaves its scope before the event loop runs again, so the answer is still outstanding
        // when its receiver goes.
        QObject shortLived;
        store.readEvents(utc2026(3, 2, 0), utc2026(4, 1, 0), &shortLived, [&](EventStoreEvents) { called = true; });
    }
    bool later = false;
    // A second read marks the time: once its answer has been delivered, the earlier one has had
    // its chance, and no fixed delay is needed.
    store.readEvents(utc2026(3, 2, 0), utc2026(4, 1, 0), &caller, [&](EventStoreEvents) { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }));
    EXPECT_FALSE(called);
}

TEST_F(VdirEventStoreTest, ZonesTheSystemDoesNotKnowComeFromTheFile)
{
    QFile file(root() + u"/personal/custom-zone.ics");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The zone name exists only in this file, with an offset of three hours. Noon in it is
    // therefore 09:00 UTC, and COUNT=2 gives that time on 2 and 3 March. Any other reading of the
    // zone would move both starts.
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Office Time\r\n"
               "BEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nDTSTART:19700101T000000\r\n"
               "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:custom-1\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART;TZID=Office Time:20260302T120000\r\nDTEND;TZID=Office Time:20260302T130000\r\n"
               "RRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Custom\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Closed before the store reads, so that nothing is left in the write buffer.
    file.close();
    VdirEventStore store(preferences);
    QList<QDateTime> starts;
    for (const EventStoreEvent &event : store.events(utc2026(3, 2, 0), utc2026(3, 10, 0))) {
        if (event.title == u"Custom"_qs)
            starts.append(event.startDate.toUTC());
    }
    EXPECT_EQ(starts, QList<QDateTime>({utc2026(3, 2, 9), utc2026(3, 3, 9)}));
}

TEST_F(VdirEventStoreTest, AccessNeedsAReadableRoot)
{
    // Points at a folder that does not exist; the store then answers with no access and an empty
    // list instead of an error.
    preferences.setValue(VdirEventStore::rootPreferenceKey, QString(folder.path() + u"/missing"));
    VdirEventStore store(preferences);
    EXPECT_FALSE(store.hasAccess());
    EXPECT_TRUE(store.events(utc2026(3, 1, 0), utc2026(4, 1, 0)).isEmpty());

    // Without a preference the root is the calendars folder of the data home.
    preferences.remove(VdirEventStore::rootPreferenceKey);
    // The same store follows the removed preference at once: the root is looked up when asked for,
    // not fixed at construction.
    EXPECT_EQ(store.root(), qEnvironmentVariable("XDG_DATA_HOME") + u"/calendars");
}

TEST_F(VdirEventStoreTest, ReportsFilesAddedToACalendar)
{
    VdirEventStore store(preferences);
    int changes = 0;
    QObject::connect(&store, &EventStore::changed, [&] { ++changes; });
    // The folders to watch are listed away from the main thread.
    store.waitForIdle();
    // What the background listing found reaches the main thread through the event loop. Without
    // both steps the copy below could come before the watch and go unheard.
    QCoreApplication::processEvents();
    QFile::copy(root() + u"/personal/call.ics", root() + u"/personal/call-copy.ics");
    EXPECT_TRUE(waitFor([&] { return changes > 0; }));
}

// A writer that appends to a file, or rewrites it in place without a
// rename, is heard too, and the next read has its events.
TEST_F(VdirEventStoreTest, ReportsFilesWrittenInPlace)
{
    const QString path = root() + u"/personal/synced.ics";
    // No END:VCALENDAR, as in a file that is still being written. Its event is read all the same,
    // and the append below completes the calendar.
    const QByteArray start = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    const auto event = [](const QByteArray &uid, const QByteArray &title) -> QByteArray {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:20260302T100000Z\r\nDURATION:PT30M\r\nSUMMARY:" + title
            + "\r\nEND:VEVENT\r\n";
    };
    writeCalendarFile(path, start + event("a", "First"));
    VdirEventStore store(preferences);
    const auto titles = [&] {
        QStringList result;
        for (const EventStoreEvent &read : store.events(utc2026(3, 2, 0), utc2026(3, 3, 0))) {
            if (read.identifier.startsWith(u"personal/synced.ics"))
                result.append(read.title.value_or(QString()));
        }
        // Sorted, so the comparison is about which events are there and not about their order in
        // the file.
        result.sort();
        return result;
    };
    ASSERT_EQ(titles(), QStringList{u"First"_qs});
    int changes = 0;
    QObject::connect(&store, &EventStore::changed, [&] { ++changes; });
    store.waitForIdle();
    QCoreApplication::processEvents();

    // One way of writing to the existing file, and the titles the next read should give.
    struct Write
    {
        QIODevice::OpenMode mode;
        QByteArray bytes;
        QStringList titles;
    };
    // The append keeps the first event and adds another; the rewrite replaces both. The second
    // entry depends on the first having run, since they share one file.
    const Write writes[] = {
        {QIODevice::Append, event("b", "Appended") + "END:VCALENDAR\r\n", {u"Appended"_qs, u"First"_qs}},
        {QIODevice::ReadWrite, start + event("a", "Rewritten") + "END:VCALENDAR\r\n", {u"Rewritten"_qs}},
    };
    for (const Write &write : writes) {
        // Cleared for each write, so a notice counted for the previous one does not end the wait
        // early.
        changes = 0;
        QFile file(path);
        ASSERT_TRUE(file.open(write.mode));
        // ReadWrite does not empty the file by itself. The new text is shorter than the old, so
        // without this the tail of the old text would stay behind it.
        if (write.mode == QIODevice::ReadWrite)
            file.resize(0);
        file.write(write.bytes);
        file.close();
        EXPECT_TRUE(waitFor([&] { return changes > 0; })) << write.titles.join(u',').toStdString();
        EXPECT_EQ(titles(), write.titles);
    }
}

// With the folders watched, a read looks only at the files that changed:
// one written in place, one added and one removed among many cost three
// looks, and the read has all three changes. A new calendar folder has
// every file looked at again.
TEST_F(VdirEventStoreTest, AReadLooksOnlyAtTheFilesTheWatchNamed)
{
    // Opens a calendar and leaves its END to the caller, who can then append further text. Adding
    // such a piece to a finished file gives that file a second calendar block.
    const auto event = [](int n, const QByteArray &title) -> QByteArray {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:many-" + QByteArray::number(n)
            + "\r\nDTSTART:20260302T100000Z\r\nDURATION:PT30M\r\nSUMMARY:" + title + "\r\nEND:VEVENT\r\n";
    };
    // The numbers are not padded, so by name event-40.ics sorts right after event-4.ics and before
    // event-5.ics: the dot comes before the digit 0.
    const auto path = [&](int n) -> QString { return root() + u"/many/event-" + QString::number(n) + u".ics"; };
    QDir().mkpath(root() + u"/many");
    for (int n = 0; n < 40; ++n)
        writeCalendarFile(path(n), event(n, "Event") + "END:VCALENDAR\r\n");
    VdirEventStore store(preferences);
    store.waitForIdle();
    QCoreApplication::processEvents();
    const auto titles = [&] {
        QStringList result;
        for (const EventStoreEvent &read : store.events(utc2026(3, 2, 0), utc2026(3, 3, 0))) {
            if (read.identifier.startsWith(u"many/"))
                result.append(read.identifier.mid(5) + u' ' + read.title.value_or(QString()));
        }
        return result;
    };
    // This first read fills the cache; only from here on does the counter show what a later read
    // costs.
    EXPECT_EQ(titles().size(), 40);

    // The three changes are made without a turn of the event loop before the next read, so that
    // read has to learn of them itself rather than from a delivered signal.
    QFile appended(path(7));
    ASSERT_TRUE(appended.open(QIODevice::Append));
    appended.write(event(100, "Appended") + "END:VCALENDAR\r\n");
    appended.close();
    writeCalendarFile(path(40), event(40, "Added") + "END:VCALENDAR\r\n");
    QFile::remove(path(3));
    const int lookedAt = store.filesLookedAt();
    const QStringList after = titles();
    // One look each for event-7, which was appended to, event-40, which is new, and event-3, which
    // is gone. The other 38 files are answered from the cache.
    EXPECT_LE(store.filesLookedAt() - lookedAt, 3);
    // 40 events, plus one appended and one in the new file, less the one removed. The file with
    // two events now names each with its UID after a "#", while files with one event keep the
    // plain path.
    EXPECT_EQ(after.size(), 41);
    EXPECT_TRUE(after.contains(u"event-7.ics#many-100 Appended"_qs)) << after.join(u',').toStdString();
    EXPECT_TRUE(after.contains(u"event-40.ics Added"_qs));
    EXPECT_FALSE(after.contains(u"event-3.ics Event"_qs));
    // Files of one calendar keep their order: event-40 comes between
    // event-4 and event-5.
    EXPECT_EQ(after.indexOf(u"event-40.ics Added"_qs), after.indexOf(u"event-4.ics Event"_qs) + 1);

    // Even an empty new folder counts. The 40 files in "many" and the fixtures besides are looked
    // at again, hence more than 40.
    QDir().mkpath(root() + u"/more");
    const int beforeFolder = store.filesLookedAt();
    titles();
    EXPECT_GT(store.filesLookedAt() - beforeFolder, 40);
}

TEST_F(VdirEventStoreTest, ReadsOpenToDosWithTheirDueDates)
{
    VdirEventStore store(preferences);
    const QList<EventStoreReminder> reminders = store.incompleteReminders();
    QStringList titles;
    for (const EventStoreReminder &reminder : reminders)
        titles.append(reminder.title.value_or(QString()));
    // An exact list: to-dos without a due date are included, and completed ones would show up as
    // extra titles.
    EXPECT_THAT(titles, testing::ElementsAre(u"Buy milk", u"Pay rent", u"Send report"));

    const EventStoreReminder &milk = reminders[0];
    EXPECT_FALSE(milk.dueDate.has_value());
    const EventStoreReminder &rent = reminders[1];
    // A due date without a time is given as the start of that local day, with dueHasTime false so
    // that midnight is not taken for a real time.
    EXPECT_EQ(rent.dueDate, QDate(2026, 3, 1).startOfDay());
    EXPECT_FALSE(rent.dueHasTime);
    const EventStoreReminder &report = reminders[2];
    // The identifier is the file's path below the root and is what the store's other calls take;
    // the external identifier is the UID written in the file.
    EXPECT_EQ(report.identifier, QStringLiteral("tasks/report.ics"));
    EXPECT_EQ(report.externalIdentifier, QStringLiteral("report-1"));
    EXPECT_EQ(report.dueDate, utc2026(3, 2, 16));
    EXPECT_TRUE(report.dueHasTime);
    EXPECT_EQ(report.priority, 1);
    EXPECT_EQ(report.notes, QStringLiteral("Quarterly numbers"));
    EXPECT_EQ(report.url, QUrl(QStringLiteral("https://reports.example.com/q1")));

    EXPECT_EQ(store.defaultReminderList(), QStringLiteral("tasks"));
}

TEST_F(VdirEventStoreTest, NewRemindersAreWrittenAsPrivateFilesThatReadBack)
{
    VdirEventStore store(preferences);
    // The store picks the name of the new file itself, so the file is found by comparing the
    // folder before and after.
    const QStringList before = QDir(root() + u"/tasks").entryList(QDir::Files);
    NewReminder reminder;
    // Comma, semicolon and line break have a meaning of their own in iCalendar text. Reading title
    // and notes back unchanged shows that they are escaped on writing and restored on reading.
    reminder.title = QStringLiteral("Call, the plumber; now");
    reminder.notes = QStringLiteral("Line one\nLine two");
    reminder.dueDay = QDate(2026, 3, 4);
    reminder.dueTime = QTime(14, 30);
    reminder.alarmDate = QDateTime(QDate(2026, 3, 4), QTime(14, 30, 15));
    // For the calls that write, nullopt means success; a string is the message for the user.
    ASSERT_EQ(store.saveNewReminder(QStringLiteral("tasks"), reminder), std::nullopt);

    QStringList added = QDir(root() + u"/tasks").entryList(QDir::Files);
    added.removeIf([&](const QString &name) { return before.contains(name); });
    ASSERT_EQ(added.size(), 1);
    const QString written = root() + u"/tasks/" + added[0];
    // The file is named after its UID: taking off the four characters of ".ics" gives the UID
    // written inside.
    EXPECT_TRUE(contentsOf(written).contains(QByteArray("UID:" + added[0].chopped(4).toUtf8())));
    ASSERT_FALSE(written.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(written).constData(), &info), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions: read and write for
    // the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const QByteArray bytes = contentsOf(written);
    // The due time is written as local time without a zone, hence no trailing Z, while the alarm
    // is converted to UTC. The alarm's 15 seconds tell it apart from the due time.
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

    // No time and no alarm: the due date has to be written as a plain date, and no alarm may be
    // made up for it.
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
    // The checks in the loop run only for the matching file, so finding none has to fail here.
    EXPECT_TRUE(sawDay);
}

TEST_F(VdirEventStoreTest, CompletingAndReopeningRewritesOnlyTheStatus)
{
    VdirEventStore store(preferences);
    // The caller supplies the moment of completion; the store writes that time, in UTC, rather
    // than the clock's.
    const QDateTime at = utc2026(3, 2, 9, 15);
    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("tasks/milk.ics"), true, at), std::nullopt);
    QByteArray bytes = contentsOf(root() + u"/tasks/milk.ics");
    EXPECT_TRUE(bytes.contains("STATUS:COMPLETED"));
    EXPECT_TRUE(bytes.contains("COMPLETED:20260302T091500Z"));
    EXPECT_TRUE(bytes.contains("SUMMARY:Buy milk"));
    // Completed to-dos drop out of the open list: three before, two now, and three again after
    // reopening.
    EXPECT_EQ(store.incompleteReminders().size(), 2);

    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("tasks/milk.ics"), false, at), std::nullopt);
    bytes = contentsOf(root() + u"/tasks/milk.ics");
    EXPECT_TRUE(bytes.contains("STATUS:NEEDS-ACTION"));
    EXPECT_FALSE(bytes.contains("COMPLETED:"));
    EXPECT_EQ(store.incompleteReminders().size(), 3);
}

TEST_F(VdirEventStoreTest, IdentifiersNeverReachOutsideTheRoot)
{
    // A valid to-do just outside the root, so a lookup that followed ".." would find something to
    // return and something to change.
    QFile outside(folder.path() + u"/outside.ics");
    outside.open(QIODevice::WriteOnly);
    outside.write(contentsOf(root() + u"/tasks/milk.ics"));
    outside.close();
    const QByteArray before = contentsOf(outside.fileName());

    VdirEventStore store(preferences);
    // A step up at the start, a step up in the middle, an absolute path and a hidden folder. Each
    // is refused both when reading and when completing.
    for (const QString &identifier : {QStringLiteral("../outside.ics"), QStringLiteral("tasks/../../outside.ics"),
                                      QStringLiteral("/etc/passwd"), QStringLiteral(".hidden/x.ics")}) {
        EXPECT_FALSE(store.reminder(identifier).has_value()) << identifier.toStdString();
        EXPECT_TRUE(store.setReminderCompleted(identifier, true, utc2026(3, 2, 9)).has_value())
            << identifier.toStdString();
    }
    EXPECT_EQ(contentsOf(outside.fileName()), before);
    // The list name becomes a folder name, so it is held to the same rule as an identifier.
    EXPECT_TRUE(store.saveNewReminder(QStringLiteral(".."), NewReminder{QStringLiteral("x")}).has_value());
}

// A to-do as another program wrote it: a vendor property, a value libical
// rewrites, a folded line, an alarm, CRLF line ends.
const QByteArray vendorToDo = "BEGIN:VCALENDAR\r\n"
                              "VERSION:2.0\r\n"
                              "PRODID:-//Vendor//Tasks 9//EN\r\n"
                              "BEGIN:VTODO\r\n"
                              "UID:vendor-1\r\n"
                              "DTSTAMP:20260101T080000Z\r\n"
                              "SUMMARY:Call the bank about the long-standing transfer question that needs a \r\n"
                              " folded line\r\n"
                              "PRIORITY:high\r\n"
                              "X-VENDOR-SORT-ORDER;X-KEEP=\"a:b\":42\r\n"
                              "CATEGORIES:home,bank\r\n"
                              "STATUS:NEEDS-ACTION\r\n"
                              "BEGIN:VALARM\r\n"
                              "ACTION:DISPLAY\r\n"
                              "DESCRIPTION:Bank\r\n"
                              "TRIGGER:-PT15M\r\n"
                              "END:VALARM\r\n"
                              "END:VTODO\r\n"
                              "END:VCALENDAR\r\n";

TEST_F(VdirEventStoreTest, CompletingChangesOnlyTheCompletionLines)
{
    const QString path = root() + u"/tasks/vendor.ics";
    writeCalendarFile(path, vendorToDo);
    VdirEventStore store(preferences);

    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("tasks/vendor.ics"), true, utc2026(3, 2, 9, 15)), std::nullopt);
    // Split at the line feed only: the carriage returns stay in the pieces, so a changed line end
    // would show as a difference.
    const QList<QByteArray> written = contentsOf(path).split('\n');
    // The expected text is made from a copy of the original. DTSTAMP and STATUS change in place,
    // and the three new lines go before the nested alarm, where they still belong to the to-do.
    // The folded line, the odd priority and the vendor property have to come through byte for
    // byte.
    QList<QByteArray> wanted = QByteArray(vendorToDo)
                                   .replace("DTSTAMP:20260101T080000Z", "DTSTAMP:20260302T091500Z")
                                   .replace("STATUS:NEEDS-ACTION", "STATUS:COMPLETED")
                                   .replace("BEGIN:VALARM\r\n",
                                            "COMPLETED:20260302T091500Z\r\n"
                                            "PERCENT-COMPLETE:100\r\n"
                                            "LAST-MODIFIED:20260302T091500Z\r\n"
                                            "BEGIN:VALARM\r\n")
                                   .split('\n');
    EXPECT_EQ(written, wanted);
    EXPECT_TRUE(store.reminder(QStringLiteral("tasks/vendor.ics"))->isCompleted);

    // Opening it again takes the completion lines away and nothing else.
    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("tasks/vendor.ics"), false, utc2026(3, 2, 9, 20)),
              std::nullopt);
    // Compared with the original, two things differ: DTSTAMP carries the time of reopening, and
    // LAST-MODIFIED stays with that same time. COMPLETED and PERCENT-COMPLETE are gone, and the
    // status is back to its first value.
    wanted = QByteArray(vendorToDo)
                 .replace("DTSTAMP:20260101T080000Z", "DTSTAMP:20260302T092000Z")
                 .replace("BEGIN:VALARM\r\n", "LAST-MODIFIED:20260302T092000Z\r\nBEGIN:VALARM\r\n")
                 .split('\n');
    EXPECT_EQ(contentsOf(path).split('\n'), wanted);
}

TEST_F(VdirEventStoreTest, ARepeatingToDoIsNotMarkedDoneForTheWholeSeries)
{
    // The RRULE makes this one component stand for every week. Completing it would end them all,
    // so the store refuses with a message and leaves the file's bytes as they were.
    const QString path = root() + u"/tasks/weekly.ics";
    const QByteArray weekly = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:weekly\nSUMMARY:Bins\n"
                              "DUE:20260303T070000Z\nRRULE:FREQ=WEEKLY\nSTATUS:NEEDS-ACTION\nEND:VTODO\nEND:VCALENDAR\n";
    writeCalendarFile(path, weekly);
    VdirEventStore store(preferences);
    const std::optional<QString> status =
        store.setReminderCompleted(QStringLiteral("tasks/weekly.ics"), true, utc2026(3, 2, 9));
    ASSERT_TRUE(status.has_value());
    EXPECT_THAT(status->toStdString(), testing::HasSubstr("repeats"));
    EXPECT_EQ(contentsOf(path), weekly);

    // Said in the interface's language.
    MemoryPreferences standard;
    // The language comes from the standard preferences, which are shared by the whole process, and
    // not from those given to the store.
    standard.setValue(QStringLiteral("appLanguage"), QStringLiteral("arabic"));
    Preferences::setStandard(&standard);
    const std::optional<QString> arabic =
        store.setReminderCompleted(QStringLiteral("tasks/weekly.ics"), true, utc2026(3, 2, 9));
    // Reset before the local preferences go out of scope and before the check, so later tests do
    // not see this language.
    Preferences::setStandard(nullptr);
    EXPECT_EQ(arabic, u"هذا التذكير متكرر؛ أكمله في تطبيق التقويم."_qs);
}

// A name with "#" in it and a file of several to-dos whose identifiers carry
// their UID after a "#" both reach the right to-do.
TEST_F(VdirEventStoreTest, IdentifiersOfFilesWithAHashInTheirName)
{
    // A file with a single to-do is named by its path alone, so this "#2" is part of the file name
    // and no UID follows.
    writeCalendarFile(root() + u"/tasks/plan #2.ics",
                      "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:p2\nSUMMARY:Plan two\nEND:VTODO\nEND:VCALENDAR\n");
    // Neither the first nor the last "#" can be trusted to end the path: in "tasks/two #x.ics#a#1"
    // the file is "two #x.ics" and the UID is "a#1".
    writeCalendarFile(root() + u"/tasks/two #x.ics",
                      "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:a#1\nSUMMARY:A\nEND:VTODO\n"
                      "BEGIN:VTODO\nUID:b\nSUMMARY:B\nEND:VTODO\nEND:VCALENDAR\n");
    VdirEventStore store(preferences);
    QStringList identifiers;
    for (const EventStoreReminder &reminder : store.incompleteReminders())
        identifiers.append(reminder.identifier);
    for (const QString &identifier :
         {QStringLiteral("tasks/plan #2.ics"), QStringLiteral("tasks/two #x.ics#a#1"), QStringLiteral("tasks/two #x.ics#b")}) {
        ASSERT_TRUE(identifiers.contains(identifier)) << identifier.toStdString();
        ASSERT_TRUE(store.reminder(identifier).has_value()) << identifier.toStdString();
        // Two of these to-dos share a file, so the second is completed in a file already rewritten
        // for the first, and its identifier has to hold.
        EXPECT_EQ(store.setReminderCompleted(identifier, true, utc2026(3, 2, 9)), std::nullopt)
            << identifier.toStdString();
        EXPECT_TRUE(store.reminder(identifier)->isCompleted) << identifier.toStdString();
    }
}

TEST_F(VdirEventStoreTest, EveryCalendarBlockOfAFileIsRead)
{
    // Two complete calendars one after the other, with the to-do in the second. A reader that
    // stopped at the first END:VCALENDAR would miss the second event and the to-do.
    writeCalendarFile(root() + u"/work/two-blocks.ics",
                      "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:one\nSUMMARY:First block\n"
                      "DTSTART:20260302T100000Z\nDTEND:20260302T110000Z\nEND:VEVENT\nEND:VCALENDAR\n"
                      "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:two\nSUMMARY:Second block\n"
                      "DTSTART:20260303T100000Z\nDTEND:20260303T110000Z\nEND:VEVENT\n"
                      "BEGIN:VTODO\nUID:three\nSUMMARY:Block to-do\nEND:VTODO\nEND:VCALENDAR\n");
    VdirEventStore store(preferences);
    QStringList titles;
    for (const EventStoreEvent &event : store.events(utc2026(3, 2, 0), utc2026(3, 9, 0)))
        titles.append(event.title.value_or(QString()));
    EXPECT_TRUE(titles.contains(u"First block"_qs));
    EXPECT_TRUE(titles.contains(u"Second block"_qs));
    bool sawToDo = false;
    for (const EventStoreReminder &reminder : store.incompleteReminders())
        sawToDo = sawToDo || reminder.title == u"Block to-do"_qs;
    EXPECT_TRUE(sawToDo);
}

// A component whose END is missing or misspelt ends where the next one
// begins; the lines that close nothing are counted, also when the file is
// not read again.
TEST_F(VdirEventStoreTest, AMalformedComponentHidesNothingAfterIt)
{
    // Leaves out the END line, so that each use can close the event properly, wrongly or not at
    // all. The day has to be a single digit, since the date text already supplies the zero before
    // it.
    const auto opened = [](const char *uid, int day) -> QByteArray {
        return "BEGIN:VEVENT\nUID:" + QByteArray(uid) + "\nSUMMARY:" + uid + "\nDTSTART:2026030" + QByteArray::number(day)
            + "T100000Z\nDURATION:PT1H\n";
    };
    // Three lines close nothing: END:VEVNT, END:VALRM and END:VTODO. C has no END and stops where
    // D begins; the END:VEVENT after the alarm closes D together with the alarm left open in it.
    // The second BEGIN:VCALENDAR ends the unfinished zone, so E is read as usual.
    writeCalendarFile(root() + u"/work/damaged.ics",
                      "BEGIN:VCALENDAR\nVERSION:2.0\n" + opened("A", 2) + "END:VEVENT\n" + opened("B", 3)
                          + "END:VEVNT\n" + opened("C", 4) + opened("D", 5)
                          + "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALRM\nEND:VEVENT\nEND:VTODO\n"
                            "BEGIN:VTIMEZONE\nTZID:Broken\nBEGIN:STANDARD\n"
                            "BEGIN:VCALENDAR\nVERSION:2.0\n"
                          + opened("E", 6) + "END:VEVENT\nEND:VCALENDAR\n");
    VdirEventStore store(preferences);
    // Gives the titles from the damaged file alone, but the count of skipped lines for the whole
    // read. The count of 3 therefore also says that no other file adds to it.
    const auto damaged = [&](const QDateTime &from) {
        const EventStoreEvents read = store.read(from, utc2026(3, 9, 0));
        QStringList titles;
        for (const EventStoreEvent &event : read.events) {
            if (event.identifier.startsWith(u"work/damaged.ics"))
                titles.append(event.title.value_or(QString()));
        }
        return std::pair(titles, read.skippedLines);
    };

    EXPECT_EQ(damaged(utc2026(3, 2, 0)), std::pair(QStringList({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}), 3LL));
    // From here on nothing may be parsed again. The same window, and then one starting after E on
    // the 6th, are both answered from the cache, and the count of 3 has to be kept with it.
    const int parsed = store.filesParsed();
    EXPECT_EQ(damaged(utc2026(3, 2, 0)), std::pair(QStringList({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}), 3LL));
    EXPECT_EQ(damaged(utc2026(3, 8, 0)), std::pair(QStringList(), 3LL));
    EXPECT_EQ(store.filesParsed(), parsed);
}

// Components nested thousands deep: those past the bound are malformed
// lines, so the scan stays linear and libical never sees the tree; the
// event they stand in is read, and so are the other files.
TEST_F(VdirEventStoreTest, ComponentsNestedPastTheBoundAreMalformedLines)
{
    // Of the nested BEGIN lines only maximumNesting - 2 open something, as the calendar and the
    // event already take two levels. The rest are malformed, and so are all 20000 END lines,
    // because Y matches no open name. That makes 2 * depth less those that opened.
    constexpr qsizetype depth = 20000;
    writeCalendarFile(root() + u"/work/nested.ics",
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:nested\r\nSUMMARY:Nested\r\n"
                      "DTSTART:20260303T100000Z\r\nDURATION:PT1H\r\n"
                          + QByteArray("BEGIN:X\r\n").repeated(depth) + QByteArray("END:Y\r\n").repeated(depth)
                          + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    VdirEventStore store(preferences);

    const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
    QStringList titles;
    for (const EventStoreEvent &event : read.events)
        titles.append(event.title.value_or(QString()) + u' ' + event.startDate.toUTC().toString(Qt::ISODate));
    EXPECT_TRUE(titles.contains(u"Nested 2026-03-03T10:00:00Z"_qs)) << titles.join(u'\n').toStdString();
    EXPECT_TRUE(titles.contains(u"Call with New York 2026-03-02T17:00:00Z"_qs));
    // Inside the calendar and the event, the first BEGIN lines open
    // components up to the bound; every END line closes nothing.
    EXPECT_EQ(read.skippedLines, 2 * depth - (ICalendarScanner::maximumNesting - 2));
}

// libical is handed no more of a component than a real one holds: of the
// lines it has no use for, in an event, in a zone or among the calendar's
// own properties, the first few; they are not malformed, and what the
// reader uses counts wherever it stands, the file's own zone included.
TEST_F(VdirEventStoreTest, UnknownLinesPastWhatAComponentMayHaveAreLeftOutUncounted)
{
    // The cases go past this bound, by 100 lines or by twenty times, so that lines over it have to
    // be dropped.
    constexpr qsizetype bound = ICalendarScanner::maximumOtherLines;
    // Stops before END:VTIMEZONE, so a case can place extra lines inside the zone or close it at
    // once.
    const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Office Time\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\n"
                            "TZOFFSETTO:+0300\r\nDTSTART:19700101T000000\r\nEND:STANDARD\r\n";
    const QByteArray event = "BEGIN:VEVENT\r\nUID:office\r\nDTSTART;TZID=Office Time:20260303T090000\r\n"
                             "DURATION:PT1H\r\nSUMMARY:Office\r\n";
    const QByteArray unknown = "X-A:1\r\n";
    struct Case
    {
        const char *name;
        QByteArray file;
        qint64 skippedLines;
    };
    // The extra lines stand in turn after the event's own, before them, in the zone, in another
    // zone ahead of it, and among the calendar's properties. The second case cuts the event at
    // "UID" to get in between its BEGIN line and its first property.
    const Case cases[] = {
        {"an event of many lines", zone + "END:VTIMEZONE\r\n" + event + unknown.repeated(bound + 100) + "END:VEVENT\r\n",
         0},
        {"an event's lines before its own", zone + "END:VTIMEZONE\r\nBEGIN:VEVENT\r\n" + unknown.repeated(20 * bound)
             + event.sliced(event.indexOf("UID")) + "END:VEVENT\r\n",
         0},
        {"a zone of many lines", zone + unknown.repeated(20 * bound) + "END:VTIMEZONE\r\n" + event + "END:VEVENT\r\n",
         0},
        {"a zone after another of many lines",
         "BEGIN:VTIMEZONE\r\nTZID:Filler\r\n" + unknown.repeated(20 * bound) + "END:VTIMEZONE\r\n" + zone
             + "END:VTIMEZONE\r\n" + event + "END:VEVENT\r\n",
         0},
        {"a calendar of many properties",
         unknown.repeated(20 * bound) + zone + "END:VTIMEZONE\r\n" + event + "END:VEVENT\r\n", 0},
    };
    for (const Case &c : cases) {
        writeCalendarFile(root() + u"/work/office.ics",
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + c.file + "END:VCALENDAR\r\n");
        VdirEventStore store(preferences);

        const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
        std::optional<EventStoreEvent> office;
        for (const EventStoreEvent &found : read.events) {
            if (found.identifier == u"work/office.ics"_qs)
                office = found;
        }
        ASSERT_TRUE(office.has_value()) << c.name;
        EXPECT_EQ(office->title, u"Office"_qs) << c.name;
        // 09:00 in a zone three hours ahead is 06:00 UTC. This holds only if the zone's definition
        // got through along with the event, so it also covers the cases that crowd the zone.
        EXPECT_EQ(office->startDate, utc2026(3, 3, 6)) << c.name;
        EXPECT_EQ(read.skippedLines, c.skippedLines) << c.name;
    }
}

// A file that starts with a UTF-8 byte order mark opens its calendar: its
// own zone counts, and its END:VCALENDAR closes something.
TEST_F(VdirEventStoreTest, AByteOrderMarkBeforeTheCalendarIsPassedOver)
{
    // The mark is a literal of its own because a hex escape takes in every hex digit that follows:
    // joined to the next text, the B and E of BEGIN would become part of the last byte.
    writeCalendarFile(root() + u"/work/windows.ics",
                      "\xEF\xBB\xBF"
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Windows//EN\r\nBEGIN:VTIMEZONE\r\n"
                      "TZID:Office Time\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\n"
                      "DTSTART:19700101T000000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\n"
                      "UID:windows-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;TZID=Office Time:20260302T090000\r\n"
                      "DTEND;TZID=Office Time:20260302T100000\r\nSUMMARY:From Windows\r\nEND:VEVENT\r\n"
                      "END:VCALENDAR\r\n");
    VdirEventStore store(preferences);

    const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
    std::optional<EventStoreEvent> windows;
    for (const EventStoreEvent &event : read.events) {
        if (event.identifier == u"work/windows.ics"_qs)
            windows = event;
    }
    ASSERT_TRUE(windows.has_value());
    EXPECT_EQ(windows->title, u"From Windows"_qs);
    // 09:00 at three hours ahead of UTC. Had the mark hidden the calendar's first line, the zone
    // would not have been found and the start would differ.
    EXPECT_EQ(windows->startDate, utc2026(3, 2, 6));
    EXPECT_EQ(windows->endDate, utc2026(3, 2, 7));
    EXPECT_EQ(read.skippedLines, 0);
}

TEST_F(VdirEventStoreTest, AFileChangedWhileCompletingIsNotOverwritten)
{
    const QString path = root() + u"/tasks/vendor.ics";
    writeCalendarFile(path, vendorToDo);
    VdirEventStore store(preferences);
    // Differs from the original in one line that completing does not touch, so its presence
    // afterwards shows which version was written back.
    const QByteArray synced = QByteArray(vendorToDo).replace("CATEGORIES:home,bank", "CATEGORIES:home,bank,synced");

    // A sync tool writes the file between our read and our write, once.
    int writes = 0;
    // The hook runs after the store has read the file and before it writes. It changes the file on
    // the first run only, so a second attempt finds the file at rest and can finish.
    store.setBeforeCompletionWrite([&] {
        if (writes++ == 0)
            writeCalendarFile(path, synced);
    });
    ASSERT_EQ(store.setReminderCompleted(QStringLiteral("tasks/vendor.ics"), true, utc2026(3, 2, 9)), std::nullopt);
    const QByteArray bytes = contentsOf(path);
    // Both changes are in the file: the completion was applied again to the new contents instead
    // of replacing them with the old.
    EXPECT_TRUE(bytes.contains("CATEGORIES:home,bank,synced"));
    EXPECT_TRUE(bytes.contains("STATUS:COMPLETED"));

    // One that never stops writing gets a clear refusal, and its file stays.
    store.setBeforeCompletionWrite([&] { writeCalendarFile(path, synced + "X-N:" + QByteArray::number(writes++) + "\r\n"); });
    // The counter in the hook makes the contents different at each attempt, so no attempt finds
    // the file as it was read, and the store gives up with a message.
    const std::optional<QString> status =
        store.setReminderCompleted(QStringLiteral("tasks/vendor.ics"), false, utc2026(3, 2, 9));
    ASSERT_TRUE(status.has_value());
    // Only the beginning is compared, since the number on the last line depends on how many
    // attempts were made.
    EXPECT_TRUE(contentsOf(path).startsWith(synced));
}

// Rules that repeat every second, with no end, cost no more than one read
// allows: what does not fit is left out and the read says so, every other
// event keeps its first occurrences, and quitting does not wait for a read
// in flight.
TEST_F(VdirEventStoreTest, RepeatsEverySecondStayWithinTheBudgetOfARead)
{
    // Each storm has run every second since 2000. The week read holds 604,800 occurrences of it,
    // and with five in each of ten files that is over 30 million, far too many to list.
    QByteArray hostile = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    for (int n = 0; n < 5; ++n)
        hostile += "BEGIN:VEVENT\nUID:storm-" + QByteArray::number(n)
            + "\nSUMMARY:Storm\nDTSTART:20000101T000000Z\nDTEND:20000101T000001Z\n"
              "RRULE:FREQ=SECONDLY\nEND:VEVENT\n";
    // This is the modest rule among the storms. From 00:05 on 1 January in steps of ten minutes it
    // meets 2 March at 00:05 and 00:15. The week holds 1008 of them, of which only the first few
    // are promised.
    hostile += "BEGIN:VEVENT\nUID:minutely\nSUMMARY:Every ten minutes\nDTSTART:20260101T000500Z\n"
               "DTEND:20260101T000600Z\nRRULE:FREQ=MINUTELY;INTERVAL=10\nEND:VEVENT\n"
               "BEGIN:VEVENT\nUID:odd\nSUMMARY:Malformed\nDTSTART:19000101T000000Z\n"
               "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10;"
               "BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12;BYMINUTE=0,10,20,30,40,50;BYSECOND=0,1,2,3,4,5;COUNT=999999999\n"
               "END:VEVENT\n"
               "END:VCALENDAR\n";
    for (int file = 0; file < 10; ++file)
        writeCalendarFile(root() + u"/work/storm-" + QString::number(file) + u".ics", hostile);
    VdirEventStore store(preferences);

    const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 9, 0));
    EXPECT_TRUE(read.incomplete);
    // The bound is on the whole read, not on one event or one file.
    EXPECT_LE(read.events.size(), CalendarReadBudget::mostOccurrences);
    // Grouped by identifier, which begins with the file's path; the UID is the same in all ten
    // files and would mix them up.
    QMap<QString, QList<QDateTime>> everyTenMinutes;
    for (const EventStoreEvent &event : read.events) {
        if (event.title == u"Every ten minutes"_qs)
            everyTenMinutes[event.identifier].append(event.startDate);
    }
    // Started late, the rule still lands on its own steps, in every file.
    ASSERT_EQ(everyTenMinutes.size(), 10);
    for (const QList<QDateTime> &starts : std::as_const(everyTenMinutes)) {
        ASSERT_EQ(starts.size(), CalendarReadBudget::firstOccurrencesKept);
        EXPECT_EQ(starts[0], utc2026(3, 2, 0, 5));
        EXPECT_EQ(starts[1], utc2026(3, 2, 0, 15));
    }

    // Destroying the store while a read runs returns long before the read
    // would have ended.
    auto reading = std::make_unique<VdirEventStore>(preferences);
    QObject context;
    reading->readEvents(utc2026(3, 2, 0), utc2026(3, 9, 0), &context, [](EventStoreEvents) {});
    // Gives the background read time to get going; destroying the store before that would show
    // nothing about a read under way.
    QThread::msleep(50);
    QElapsedTimer timer;
    timer.start();
    reading.reset();
    EXPECT_LT(timer.elapsed(), scaledMs(2000));
}

TEST_F(VdirEventStoreTest, ANamedPipeInACalendarDoesNotStallTheRead)
{
    // Opening a named pipe for reading normally blocks until someone opens it for writing, and
    // nobody does here. A store that simply opened every .ics name would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root() + u"/work/pipe.ics").constData(), 0600), 0);
    VdirEventStore store(preferences);
    EXPECT_FALSE(store.events(utc2026(3, 2, 0), utc2026(3, 9, 0)).isEmpty());
    EXPECT_FALSE(store.incompleteReminders().isEmpty());
    // Asked for by name as well, since this way to the file does not go through the listing of a
    // folder.
    EXPECT_FALSE(store.reminder(QStringLiteral("work/pipe.ics")).has_value());
}

// libical's own complaints about bad lines never reach the user's terminal.
TEST_F(VdirEventStoreTest, ABadFileKeepsStandardErrorQuiet)
{
    // Ends before their beginnings, lines that are no properties, values
    // that are no values.
    QByteArray bad = "END:VEVENT\nEND:VCALENDAR\nBEGIN:VCALENDAR\nVERSION:2.0\nEND:VTODO\nBEGIN:VEVENT\nUID:bad\n"
                     "DTSTART:20260302T100000Z\nEND:VALARM\n";
    // A thousand rounds of three bad lines each: one that is no property, a value of an unknown
    // type and a rule with an unknown frequency.
    for (int n = 0; n < 1000; ++n)
        bad += "BROKEN LINE " + QByteArray::number(n) + "\nDTEND;VALUE=NONSENSE:x\nRRULE:FREQ=NONE;BYDAY=XX\n";
    bad += "END:VEVENT\nBEGIN:VTODO\nUID:t\nPRIORITY:high\nEND:VTODO\nEND:VCALENDAR\n";
    writeCalendarFile(root() + u"/work/bad.ics", bad);
    VdirEventStore store(preferences);

    // Empties the buffer while it still leads to the real standard error, so earlier output does
    // not land in the capture.
    fflush(stderr);
    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    // Keeps the real standard error under another descriptor. Until it is put back nothing may
    // leave the test early, or everything later would write into the temporary file.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(captured.handle(), STDERR_FILENO);
    // Reading events, reading to-dos and completing one are tried in turn, as each takes its own
    // way through the bad file.
    store.events(utc2026(3, 2, 0), utc2026(3, 9, 0));
    store.incompleteReminders();
    store.setReminderCompleted(QStringLiteral("work/bad.ics#t"), true, utc2026(3, 2, 9));
    // Again before the switch back: text still in the buffer would otherwise go to the terminal
    // and be missed by the check.
    fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    EXPECT_EQ(contentsOf(captured.fileName()), QByteArray());
}

} // namespace

namespace {

// An export of a whole calendar in one file, far over the 8 MiB a single
// event file could need: 55,000 events over ten years, one a day in the
// week read.
QByteArray largeExport()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Export//EN\r\n";
    const QDateTime first(QDate(2018, 1, 1), QTime(9, 0), QTimeZone::utc());
    for (int n = 0; n < 55000; ++n) {
        // A day has 86,400 seconds, so this step gives 15 events a day, and 55,000 of them last
        // about 3,666 days, from 2018 to the start of 2028.
        const QDateTime start = first.addSecs(qint64(n) * 5760); // every 96 minutes
        const QByteArray stamp = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        text += "BEGIN:VEVENT\r\nUID:export-" + QByteArray::number(n) + "@example.com\r\nDTSTAMP:20260101T000000Z\r\n"
                "DTSTART:" + stamp + "\r\nDURATION:PT45M\r\nSUMMARY:Exported event number " + QByteArray::number(n)
              + "\r\nLOCATION:Meeting room on the fourth floor, east wing\r\n"
                "DESCRIPTION:Agenda: review, planning and questions. Notes follow the meeting by mail.\r\n"
                "CATEGORIES:Work,Planning\r\n"
                "ATTENDEE;CN=Jane Doe:mailto:jane@example.com\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

TEST_F(VdirEventStoreTest, ALargeExportIsReadAndOneOverTheLimitIsNamed)
{
    const QByteArray exported = largeExport();
    ASSERT_GT(exported.size(), 20 * 1000 * 1000);
    ASSERT_TRUE(QDir().mkpath(root() + u"/export"));
    writeCalendarFile(root() + u"/export/all.ics", exported);
    // A sparse file over the limit is named, never read.
    QFile huge(root() + u"/export/huge.ics");
    // Resizing sets the length without writing any data, so the file takes next to no disk space.
    // One byte over the limit is enough to test the bound itself.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(VdirEventStore::maximumFileSize + 1));
    huge.close();
    VdirEventStore store(preferences);

    const EventStoreEvents read = store.read(utc2026(3, 2, 0), utc2026(3, 3, 0));
    QStringList exportedTitles;
    for (const EventStoreEvent &event : read.events) {
        if (event.identifier.startsWith(u"export/all.ics"))
            exportedTitles.append(event.title.value_or(QString()));
    }
    // Events every 96 minutes since 2018: those of 2 March 2026, and the one
    // from 23:24 the day before that runs past midnight.
    EXPECT_EQ(exportedTitles.size(), 16);
    // 2 March 2026 is day 2982 after 1 January 2018, and at 15 a day event 44730 starts at 09:00
    // on it. Six steps of 96 minutes earlier is 23:24 on the day before, number 44724; nine steps
    // later is 23:24 on the day itself, number 44739.
    EXPECT_EQ(exportedTitles.value(0), u"Exported event number 44724"_qs);
    EXPECT_EQ(exportedTitles.value(15), u"Exported event number 44739"_qs);
    // A file over the limit is reported by its path, together with the limit, so the user can be
    // told. It does not make the read incomplete, which is about the budget of a read.
    EXPECT_EQ(read.tooLargeFiles, QStringList{u"export/huge.ics"_qs});
    EXPECT_EQ(read.maximumFileSize, VdirEventStore::maximumFileSize);
    EXPECT_FALSE(read.incomplete);
}

// A large file that has to be read holds back no other file: their events
// come first, then every file's, in the store's order.
TEST_F(VdirEventStoreTest, TheOtherFilesAreGivenBeforeALargeOne)
{
    QByteArray exported = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    // Grows until it is just over quickFileSize, the size up to which a file is not put off, so
    // the test follows that constant if it changes.
    for (int n = 0; exported.size() <= VdirEventStore::quickFileSize; ++n)
        exported += "BEGIN:VEVENT\r\nUID:export-" + QByteArray::number(n)
            + "\r\nDTSTART:20260302T120000Z\r\nDURATION:PT30M\r\nSUMMARY:Exported\r\n"
              "DESCRIPTION:An event of an export of many years, one of thousands.\r\nEND:VEVENT\r\n";
    ASSERT_TRUE(QDir().mkpath(root() + u"/export"));
    writeCalendarFile(root() + u"/export/all.ics", exported + "END:VCALENDAR\r\n");
    // Taken from a separate store that is gone after this line. Had the tested store done this
    // read, the large file would be in its cache and there would be no partial answer.
    const QList<EventStoreEvent> expected = VdirEventStore(preferences).events(utc2026(3, 2, 0), utc2026(3, 9, 0));
    VdirEventStore store(preferences);

    const auto exportedEvents = [](const EventStoreEvents &read) {
        return std::count_if(read.events.cbegin(), read.events.cend(), [](const EventStoreEvent &event) {
            return event.identifier.startsWith(u"export/");
        });
    };
    QObject caller;
    QList<EventStoreEvents> answers;
    // The callback may run more than once for one read, so answers are collected rather than
    // overwritten.
    store.readEvents(utc2026(3, 2, 0), utc2026(3, 9, 0), &caller,
                     [&](EventStoreEvents found) { answers.append(std::move(found)); });
    ASSERT_TRUE(waitFor([&] { return !answers.isEmpty() && exportedEvents(answers.last()) > 0; }));
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers[0].partial);
    EXPECT_EQ(exportedEvents(answers[0]), 0);
    // The first answer lacks the large file's events and nothing else.
    EXPECT_EQ(answers[0].events.size(), expected.size() - exportedEvents(answers[1]));
    EXPECT_FALSE(answers[1].partial);
    EXPECT_EQ(answers[1].events, expected);

    // Read once, the file is no longer waited for.
    answers.clear();
    store.readEvents(utc2026(3, 2, 0), utc2026(3, 9, 0), &caller,
                     [&](EventStoreEvents found) { answers.append(std::move(found)); });
    ASSERT_TRUE(waitFor([&] { return !answers.isEmpty(); }));
    // The first answer alone does not prove that no second one follows. Letting the store finish
    // and the event loop run gives it the chance to arrive before the count is checked.
    store.waitForIdle();
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].partial);
    EXPECT_EQ(answers[0].events, expected);
}

// While a large file that changed is read again, or every file after the
// system wakes, the answer given before it keeps the events of its last
// read: nothing shown goes away meanwhile.
TEST_F(VdirEventStoreTest, ALargeFileKeepsItsLastEventsWhileItIsReadAgain)
{
    // One event in the window that carries the title, then filler from 2020 to bring the file over
    // quickFileSize. The filler lies outside the window, so the title is all that a read shows of
    // this file.
    const auto exportOf = [](const QByteArray &title) {
        QByteArray exported = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:kept\r\n"
                              "DTSTART:20260303T120000Z\r\nDURATION:PT30M\r\nSUMMARY:" + title + "\r\nEND:VEVENT\r\n";
        for (int n = 0; exported.size() <= VdirEventStore::quickFileSize; ++n)
            exported += "BEGIN:VEVENT\r\nUID:past-" + QByteArray::number(n)
                + "\r\nDTSTART:20200302T120000Z\r\nDURATION:PT30M\r\nSUMMARY:Past\r\n"
                  "DESCRIPTION:An event of an export of many years, one of thousands.\r\nEND:VEVENT\r\n";
        return QByteArray(exported + "END:VCALENDAR\r\n");
    };
    ASSERT_TRUE(QDir().mkpath(root() + u"/export"));
    writeCalendarFile(root() + u"/export/all.ics", exportOf("Before"));
    VdirEventStore store(preferences);
    const auto titlesOfExport = [](const EventStoreEvents &read) {
        QStringList titles;
        for (const EventStoreEvent &event : read.events) {
            if (event.identifier.startsWith(u"export/"))
                titles.append(event.title.value_or(QString()));
        }
        return titles;
    };
    QObject caller;
    QList<EventStoreEvents> answers;
    // Starts afresh and waits for an answer that is not partial. Afterwards the list holds the
    // partial answer, if there was one, followed by the final one.
    const auto readAll = [&] {
        answers.clear();
        store.readEvents(utc2026(3, 2, 0), utc2026(3, 9, 0), &caller,
                         [&](EventStoreEvents found) { answers.append(std::move(found)); });
        return waitFor([&] { return !answers.isEmpty() && !answers.last().partial; });
    };
    ASSERT_TRUE(readAll());
    // The last answer only: at the first read there are no earlier events that a partial answer
    // could keep.
    EXPECT_EQ(titlesOfExport(answers.last()), QStringList{u"Before"_qs});

    writeCalendarFile(root() + u"/export/all.ics", exportOf("After, a little longer"));
    ASSERT_TRUE(readAll());
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers[0].partial);
    // The file on disk already has the new title, yet the partial answer shows the old one. This
    // is the step that keeps the event from vanishing for a moment.
    EXPECT_EQ(titlesOfExport(answers[0]), QStringList{u"Before"_qs});
    EXPECT_EQ(titlesOfExport(answers[1]), QStringList{u"After, a little longer"_qs});

    // After the system wakes every file is read again, and meanwhile too.
    store.reload();
    // The file has not changed since the last read, and still there are two answers: reload makes
    // every file due for reading again but keeps the last events to show meanwhile.
    ASSERT_TRUE(readAll());
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers[0].partial);
    EXPECT_EQ(titlesOfExport(answers[0]), QStringList{u"After, a little longer"_qs});
    EXPECT_EQ(titlesOfExport(answers[1]), QStringList{u"After, a little longer"_qs});

    // A file that now has nothing in the window leaves nothing behind.
    writeCalendarFile(root() + u"/export/all.ics", exportOf("Moved").replace("20260303T", "20250303T"));
    // Set back by a year, the event is outside the window. The partial answer still has it, and
    // the final one has to take it away.
    ASSERT_TRUE(readAll());
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(titlesOfExport(answers[0]), QStringList{u"After, a little longer"_qs});
    EXPECT_TRUE(titlesOfExport(answers[1]).isEmpty());
}

TEST_F(VdirEventStoreTest, AnUnchangedFileIsNotParsedAgain)
{
    VdirEventStore store(preferences);
    const QList<EventStoreEvent> first = store.events(utc2026(3, 2, 9), utc2026(3, 9, 0));
    // The number of files parsed by one full read, used below as the unit for what later reads
    // cost.
    const int parsed = store.filesParsed();
    EXPECT_GT(parsed, 0);

    // A later window inside the first, and files whose events all ended
    // before it: nothing is read again, and the answer is the same.
    EXPECT_EQ(store.events(utc2026(3, 2, 9), utc2026(3, 9, 0)), first);
    QList<EventStoreEvent> later = first;
    // An event's end is exclusive, so one that ends exactly at 16:00 is not in a window starting
    // then. The expected list is the first answer without those, in the same order.
    later.removeIf([](const EventStoreEvent &event) { return event.endDate <= utc2026(3, 2, 16); });
    EXPECT_EQ(store.events(utc2026(3, 2, 16), utc2026(3, 9, 0)), later);
    EXPECT_EQ(store.filesParsed(), parsed);

    // A changed file is read again, and only that one.
    QByteArray call = contentsOf(root() + u"/personal/call.ics");
    writeCalendarFile(root() + u"/personal/call.ics", call.replace("Call with New York", "Call with Boston"));
    bool renamed = false;
    for (const EventStoreEvent &event : store.events(utc2026(3, 2, 9), utc2026(3, 9, 0)))
        renamed = renamed || event.title == u"Call with Boston"_qs;
    EXPECT_TRUE(renamed);
    // One more than before: only the changed file was parsed.
    EXPECT_EQ(store.filesParsed(), parsed + 1);

    // After a wake, everything is read afresh.
    store.reload();
    store.events(utc2026(3, 2, 9), utc2026(3, 9, 0));
    // One full read, one changed file, and another full read after the reload: parsed + 1 +
    // parsed.
    EXPECT_EQ(store.filesParsed(), 2 * parsed + 1);
}

// A calendars folder that is not one (here a named pipe where the folder
// should be) is refused at once; the check never waits on it, and it runs
// away from the main thread.
TEST_F(VdirEventStoreTest, APipeWhereTheFolderShouldBeIsNoAccessAndNoWait)
{
    const QString pipe = folder.path() + u"/pipe-calendars";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    preferences.setValue(VdirEventStore::rootPreferenceKey, pipe);
    VdirEventStore store(preferences);
    QObject caller;
    std::optional<bool> granted;
    // The answer comes through the event loop, so the value stays unset until waitFor lets the
    // loop run.
    store.checkAccess(&caller, [&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted) << "the answer never comes during the call";
    ASSERT_TRUE(waitFor([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    std::optional<EventStoreEvents> read;
    store.readEvents(utc2026(3, 2, 0), utc2026(3, 9, 0), &caller, [&](EventStoreEvents found) { read = found; });
    ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
    EXPECT_TRUE(read->events.isEmpty());
    // Something that is not a folder already has this name, so a first reminder could not create
    // the folder either.
    EXPECT_FALSE(store.canStartReminders());
}

// A fresh account has no calendars folder: the first reminder makes it and
// a list of its own, and a folder of events is never the reminders list
// when one can be made.
TEST_F(VdirEventStoreTest, TheFirstReminderMakesTheFolderAndAListOfItsOwn)
{
    // The parent folders are missing too, so saving has to create the whole path and not just its
    // last part.
    const QString fresh = folder.path() + u"/fresh/data/calendars";
    preferences.setValue(VdirEventStore::rootPreferenceKey, fresh);
    VdirEventStore store(preferences);
    EXPECT_FALSE(store.hasAccess());
    // No access and still able to start: the folder is missing but can be made. The caller needs
    // both answers to offer a first reminder here and yet refuse a pipe in its place.
    EXPECT_TRUE(store.canStartReminders());
    EXPECT_FALSE(store.hasReminderList());
    EXPECT_EQ(store.defaultReminderList(), VdirEventStore::newReminderListName);
    NewReminder reminder{QStringLiteral("Water the plants")};
    reminder.isFlagged = true;
    ASSERT_EQ(store.saveNewReminder(*store.defaultReminderList(), reminder), std::nullopt);
    EXPECT_TRUE(store.hasAccess());
    EXPECT_TRUE(store.hasReminderList());
    const QStringList written = QDir(fresh + u"/Reminders").entryList({u"*.ics"_qs}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    // Neither the group nor others may read the new folder, in line with the private mode of the
    // reminder files.
    EXPECT_EQ(QFileInfo(fresh).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    const QByteArray bytes = contentsOf(fresh + u"/Reminders/" + written[0]);
    EXPECT_TRUE(bytes.contains("X-AMVO-FLAGGED:TRUE\r\n")) << bytes.constData();
    const QList<EventStoreReminder> open = store.incompleteReminders();
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open[0].isFlagged);

    // Calendars of events only: a list is made beside them.
    const QString events = folder.path() + u"/events-only";
    ASSERT_TRUE(QDir().mkpath(events + u"/work"));
    ASSERT_TRUE(QFile::copy(root() + u"/work/standup.ics", events + u"/work/standup.ics"));
    // The usual name is taken by a folder that holds only an event, so it does not count as a
    // reminders list and the next free name has to be used.
    ASSERT_TRUE(QDir().mkpath(events + u"/Reminders"));
    ASSERT_TRUE(QFile::copy(root() + u"/personal/call.ics", events + u"/Reminders/call.ics"));
    // The store is kept while its root changes; its next calls already answer for the new folder.
    preferences.setValue(VdirEventStore::rootPreferenceKey, events);
    EXPECT_FALSE(store.hasReminderList());
    EXPECT_EQ(store.defaultReminderList(), u"Reminders 2"_qs);
    ASSERT_EQ(store.saveNewReminder(*store.defaultReminderList(), NewReminder{QStringLiteral("Call back")}),
              std::nullopt);
    // The events calendar was left alone: the reminder went into the new list.
    EXPECT_EQ(QDir(events + u"/work").entryList(QDir::Files), QStringList{u"standup.ics"_qs});
    // The list made by the save is now found as an existing one. Were it not, the default would
    // move on to yet another name with each reminder.
    EXPECT_EQ(store.defaultReminderList(), u"Reminders 2"_qs);

    // Completing keeps the flag where it is.
    const QString flagged = fresh + u"/Reminders/" + written[0];
    // Identifiers are relative to the root, so the root has to be the fresh folder again before
    // its reminder can be named.
    preferences.setValue(VdirEventStore::rootPreferenceKey, fresh);
    ASSERT_EQ(store.setReminderCompleted(u"Reminders/"_qs + written[0], true, utc2026(3, 2, 9)), std::nullopt);
    EXPECT_TRUE(contentsOf(flagged).contains("X-AMVO-FLAGGED:TRUE\r\n"));
}
