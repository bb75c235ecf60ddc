// The calendar and reminders modules: refreshes that race with hiding and
// with each other, adding and completing reminders, on a real vdir folder.
#include "state/AppState.h"

#include "AppStateTestAccess.h"
#include "FakePlatform.h"
#include "WaitFor.h"
#include "platform/linux/VdirEventStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Access = AppStateTestAccess;

// Builds one open to-do with the CRLF line ends that iCalendar requires. The summary goes in as it
// is, so a text with commas, semicolons or line breaks would need escaping first. Without a due
// date the DUE line is left out.
QByteArray todo(const QString &uid, const QString &summary, const QString &due = {})
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Fixture//EN\r\nBEGIN:VTODO\r\nUID:"
        + uid.toUtf8() + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary.toUtf8() + "\r\n";
    if (!due.isEmpty())
        text += "DUE:" + due.toUtf8() + "\r\n";
    return text + "STATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// Keeps the order of the items, so comparing the result also checks how the list is sorted.
QStringList titles(const QList<ReminderItem> &items)
{
    QStringList result;
    for (const ReminderItem &item : items)
        result.append(item.title);
    return result;
}

// An AppState whose reminders live in a vdir folder of the test's own.
struct Reminders
{
    // Each initializer uses members built before it: the platform takes the folder's path, the
    // store takes the platform's preferences, and the state takes both through ports(). Pass false
    // to start without a list folder.
    explicit Reminders(bool withList = true)
        : platform({{QStringLiteral("calendarFolderPath"), folder.path()}})
        , store(platform.preferences)
        , state(ports())
    {
        if (withList)
            QDir(folder.path()).mkpath(QStringLiteral("tasks"));
    }
    // The fake platform's ports with its event store replaced by the real one. It runs while the
    // state is still being built, so it may touch only the platform and the store.
    PlatformPorts ports()
    {
        PlatformPorts result = platform.ports();
        result.eventStore = &store;
        return result;
    }
    // Needs the tasks folder, so it fails in a fixture made without a list. The file is flushed
    // and closed when the function returns.
    void write(const QString &file, const QByteArray &text)
    {
        QFile out(folder.path() + u"/tasks/" + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    // An id stays pending while its change is in flight, so an empty set means that every toggle
    // has been answered.
    bool settled() const { return state.pendingReminderIDs().isEmpty(); }
    // Returns a copy of the first match, which stays usable after the state replaces its list.
    std::optional<ReminderItem> item(const QString &title) const
    {
        for (const ReminderItem &candidate : state.reminders()) {
            if (candidate.title == title)
                return candidate;
        }
        return std::nullopt;
    }
    // Refreshes and waits for the answer.
    void refresh()
    {
        bool answered = false;
        // Connected before the refresh so that the signal cannot be missed, and for one emission
        // only, as the flag it sets lives no longer than this call.
        QObject::connect(&state, &AppState::changed, &state, [&] { answered = true; }, Qt::SingleShotConnection);
        state.refreshReminders();
        ASSERT_TRUE(waitFor([&] { return answered; }));
        // Both the state and the list are assigned in one turn.
        QCoreApplication::processEvents();
    }

    // The order of these members matters, since each is built from those above it. In reverse, the
    // state goes first and the folder is removed last, when nothing reads it any more.
    QTemporaryDir folder;
    FakePlatform platform;
    VdirEventStore store;
    AppState state;
};

TEST(AppStateRemindersTest, AFetchShowsTwelveOpenReminders)
{
    Reminders reminders;
    // Numbers are padded to two digits, so sorting the files or titles as text gives the same
    // order as sorting by number.
    for (int i = 0; i < 14; ++i)
        reminders.write(QStringLiteral("t%1.ics").arg(i, 2, 10, QLatin1Char('0')),
                        todo(QStringLiteral("u%1").arg(i), QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0'))));
    // Building the state does not read the store; the connection is undetermined until the first
    // refresh.
    EXPECT_EQ(reminders.state.remindersConnection(), RemindersConnectionState::notDetermined());
    reminders.refresh();
    EXPECT_EQ(reminders.state.remindersConnection(), RemindersConnectionState::ready());
    EXPECT_EQ(reminders.state.reminders().size(), 12);
    // The count is of every open reminder, not of the twelve listed.
    EXPECT_EQ(reminders.state.openReminderCount(), 14);
}

TEST(AppStateRemindersTest, HidingWhileAFetchRunsDropsItsAnswer)
{
    Reminders reminders;
    reminders.write(QStringLiteral("a.ics"), todo(QStringLiteral("a"), QStringLiteral("A")));
    reminders.state.refreshReminders();
    // Hide, show and hide again before the event loop has run, so that more than one fetch can be
    // under way. None of their answers may fill the list or change the connection.
    reminders.state.setRailModule(RailModule::reminders, false);
    reminders.state.setRailModule(RailModule::reminders, true); // shown again: a new fetch
    reminders.state.setRailModule(RailModule::reminders, false);
    QCoreApplication::processEvents();
    // Nothing is expected to happen, so there is no condition to wait for. The fixed time lets the
    // late answers arrive.
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(reminders.state.reminders().isEmpty());
    EXPECT_EQ(reminders.state.remindersConnection(), RemindersConnectionState::notDetermined());

    // Hidden, nothing starts at all.
    int changes = 0;
    // Counting the signal also catches a refresh that starts and then puts everything back, which
    // the final state would not show.
    QObject::connect(&reminders.state, &AppState::changed, [&] { ++changes; });
    reminders.state.refreshReminders();
    waitFor([] { return false; }, 200);
    EXPECT_EQ(changes, 0);
}

TEST(AppStateRemindersTest, CompletingRemovesTheRowAtOnceAndNoRefreshBringsItBack)
{
    Reminders reminders;
    reminders.write(QStringLiteral("a.ics"), todo(QStringLiteral("a"), QStringLiteral("Call"), QStringLiteral("20260302T100000Z")));
    reminders.write(QStringLiteral("b.ics"), todo(QStringLiteral("b"), QStringLiteral("Write")));
    reminders.refresh();
    // A copy taken before the row leaves the list; the id is needed for the checks further down.
    const ReminderItem call = *reminders.item(QStringLiteral("Call"));
    // A snooze is planted for the reminder so that the test can see the completion remove it.
    Access::snoozedReminderDates(reminders.state).insert(call.id, reminders.platform.clock.now().addSecs(300));

    // A refresh whose answer lists the reminder and arrives while the change
    // is in flight.
    reminders.state.refreshReminders();
    reminders.state.toggleReminder(call);
    QList<QStringList> shown;
    // Records the titles at every change. A row that came back for a moment and left again would
    // be missed by a look at the final list alone.
    QObject::connect(&reminders.state, &AppState::changed, [&] { shown.append(titles(reminders.state.reminders())); });
    EXPECT_EQ(titles(reminders.state.reminders()), QStringList({"Write"})) << "the row leaves at once";
    EXPECT_EQ(reminders.state.pendingReminderIDs(), QSet<QString>({call.id}));
    // A second tap, even one that would re-open it, sends nothing.
    ReminderItem completedCopy = call;
    // A completed item asks for the opposite change. It is ignored all the same, because the id is
    // still pending.
    completedCopy.isCompleted = true;
    reminders.state.toggleReminder(completedCopy);

    ASSERT_TRUE(waitFor([&] { return reminders.settled(); }));
    // Lets changes that are still queued be recorded before the list is examined.
    QCoreApplication::processEvents();
    for (const QStringList &list : shown)
        EXPECT_FALSE(list.contains(QStringLiteral("Call"))) << list.join(u',').toStdString();
    EXPECT_EQ(titles(reminders.state.reminders()), QStringList({"Write"}));
    EXPECT_EQ(reminders.state.remindersConnection(), RemindersConnectionState::ready());
    EXPECT_FALSE(Access::snoozedReminderDates(reminders.state).contains(call.id));
    QFile file(reminders.folder.path() + u"/tasks/a.ics");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read from the disk, so this shows that the change reached the file and not only the state's
    // own list.
    EXPECT_TRUE(file.readAll().contains("STATUS:COMPLETED"));
}

TEST(AppStateRemindersTest, AFailedCompletionKeepsItsFailureAndItsSnoozeIsGone)
{
    Reminders reminders;
    reminders.write(QStringLiteral("b.ics"), todo(QStringLiteral("b"), QStringLiteral("Write")));
    ReminderItem missing;
    // An id is the list folder and the file name. This one names no existing file, so the store
    // cannot find it.
    missing.id = QStringLiteral("tasks/missing.ics");
    missing.title = QStringLiteral("Gone");
    Access::snoozedReminderDates(reminders.state).insert(missing.id, reminders.platform.clock.now().addSecs(300));
    reminders.state.toggleReminder(missing);
    ASSERT_TRUE(waitFor([&] { return reminders.settled(); }));
    EXPECT_EQ(reminders.state.remindersConnection(), RemindersConnectionState::failed("Reminder could not be found."));
    // The list was never refreshed in this test, so the row shows that a fetch follows even a
    // failed change. That fetch fills the list but leaves the failure on show.
    EXPECT_EQ(titles(reminders.state.reminders()), QStringList({"Write"}));
    EXPECT_TRUE(Access::snoozedReminderDates(reminders.state).isEmpty());

    // The next refresh replaces the failure.
    reminders.refresh();
    EXPECT_EQ(reminders.state.remindersConnection(), RemindersConnectionState::ready());
}

// A refused save stays on show after the fetch that follows, and the card
// learns it so it can give the draft back.
TEST(AppStateRemindersTest, ARefusedAddKeepsItsFailure)
{
    Reminders reminders(false);
    // No list to add to, and none can be made: the calendars folder would
    // lie under a file.
    QFile blocker(reminders.folder.path() + u"/blocker");
    // An ordinary file stands where a folder would be needed, so creating the path below it must
    // fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    reminders.platform.preferences.setValue(QStringLiteral("calendarFolderPath"), QString(blocker.fileName() + u"/calendars"));
    ReminderDraft draft;
    draft.title = QStringLiteral("Buy bread");
    // Empty until the callback has run, which keeps "no answer yet" apart from a refused save.
    std::optional<bool> saved;
    reminders.state.addReminder(draft, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));
    EXPECT_FALSE(*saved);
    // Either the failure or the missing access is on show, never "ready".
    EXPECT_NE(reminders.state.remindersConnection().kind, RemindersConnectionState::Kind::ready);

    // The store takes up the changed path without being rebuilt, so the same draft can now be
    // saved.
    reminders.platform.preferences.setValue(QStringLiteral("calendarFolderPath"), reminders.folder.path());
    QDir(reminders.folder.path()).mkpath(QStringLiteral("tasks"));
    // Without the reset the next wait would end at once on the earlier answer.
    saved.reset();
    reminders.state.addReminder(draft, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(reminders.state.remindersConnection(), RemindersConnectionState::ready());
    EXPECT_EQ(titles(reminders.state.reminders()), QStringList({"Buy bread"}));

    // Added while hidden: the results are still assigned.
    reminders.state.setRailModule(RailModule::reminders, false);
    draft.title = QStringLiteral("Post letter");
    saved.reset();
    reminders.state.addReminder(draft, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));
    // Buy bread and Post letter. An ordinary refresh is dropped while hidden, but an add still
    // brings its result in.
    EXPECT_EQ(reminders.state.reminders().size(), 2);
}

TEST(AppStateRemindersTest, TheCalendarRefreshPlansMeetingsUnlessHiddenMeanwhile)
{
    // This test uses the fake event store, so the events come from a list in memory and not from a
    // folder.
    FakePlatform platform;
    platform.notificationCenter.answersWithPendingAtQuery = true;
    EventStoreEvent review;
    review.identifier = QStringLiteral("review");
    review.title = QStringLiteral("Review");
    review.startDate = platform.clock.now().addSecs(3600);
    review.endDate = review.startDate.addSecs(1800);
    platform.eventStore.stored = {review};
    AppState state(platform.ports());

    state.refreshCalendarEvents();
    ASSERT_TRUE(waitFor([&] { return !state.calendarEvents().isEmpty(); }));
    // The meeting is planned only after the query for pending notifications is answered, so this
    // must come before the check.
    platform.notificationCenter.answerAll();
    EXPECT_EQ(platform.notificationCenter.pendingIdentifiers(), QStringList({"meeting-review-10"}));

    // Hidden while the read runs: nothing kept, nothing planned.
    state.refreshCalendarEvents();
    // Hidden before the event loop has run again, so the answer to the read finds the module
    // already gone.
    state.setRailModule(RailModule::calendar, false);
    platform.notificationCenter.answerAll();
    // Counted after the queries so far have been answered, so that only something planned later
    // can raise it.
    const qsizetype added = platform.notificationCenter.added.size();
    waitFor([] { return false; }, 200);
    // A late plan would wait for its query, so it is answered once more before the checks that
    // nothing was added.
    platform.notificationCenter.answerAll();
    EXPECT_TRUE(state.calendarEvents().isEmpty());
    EXPECT_TRUE(platform.notificationCenter.pendingIdentifiers().isEmpty());
    EXPECT_EQ(platform.notificationCenter.added.size(), added);
}

} // namespace
