// AppState's start-up, one-second tick, persistence and system observers,
// on virtual time.
#include "state/AppState.h"

#include "AllocationCount.h"
#include "AppStateTestAccess.h"
#include "FakePlatform.h"
#include "WaitFor.h"
#include "FileMode.h"
#include "StoreFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QJsonObject readRecord(const QString &name)
{
    QFile file(storeFolder() + u'/' + name + u".json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeRecord(const QString &name, const QJsonValue &json)
{
    QDir().mkpath(storeFolder());
    QFile file(storeFolder() + u'/' + name + u".json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json.isArray() ? QJsonDocument(json.toArray()).toJson() : QJsonDocument(json.toObject()).toJson());
}

PomodoroState runningSince(const QDateTime &since, double remaining, PomodoroMode mode = PomodoroMode::focus)
{
    PomodoroState state;
    state.mode = mode;
    state.remaining = remaining;
    state.start(since);
    return state;
}

TEST(AppStateLifecycleTest, StartRunsOnceAndPersistWaitsForIt)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.persist();
    AppStateTestAccess::settle(state);
    EXPECT_FALSE(QFile::exists(storeFolder() + u"/links.json"));

    state.start();
    const int pending = platform.clock.pendingCount();
    state.start();
    EXPECT_EQ(platform.clock.pendingCount(), pending) << "one timer, one first refresh";

    state.persist();
    AppStateTestAccess::settle(state);
    for (const char *name : {"links", "clipboardItems", "pomodoro", "prayerSettings"}) {
        const QString path = storeFolder() + u'/' + QLatin1StringView(name) + u".json";
        EXPECT_TRUE(QFile::exists(path)) << name;
        EXPECT_EQ(fileMode(path), 0600) << name;
    }
    EXPECT_FALSE(QFile::exists(storeFolder() + u"/prayerDay.json"));

    // One tick timer: ten seconds give ten ticks, not twenty.
    platform.clock.advance(2s); // past the first refresh
    int ticks = 0;
    QObject::connect(&state, &AppState::changed, [&] { ++ticks; });
    PomodoroState running = runningSince(platform.clock.now(), 100);
    state.setPomodoro(running);
    ticks = 0;
    platform.clock.advance(10s);
    EXPECT_EQ(ticks, 10);
}

// An open card draws its countdowns from the clock each time the state
// announces: the tick announces every second while the panel is open, and
// a folded rail with nothing due announces nothing at all.
TEST(AppStateLifecycleTest, AnOpenCardIsRedrawnEverySecondAndAFoldedRailSleeps)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    platform.clock.advance(2s); // past the first refresh
    AppStateTestAccess::settle(state);
    // The web requests of the first refresh are refused, but the refusals
    // come back whenever the loop gets to them; counting starts after that.
    ASSERT_TRUE(waitFor([&] { return !state.isLoadingPrayers() && !state.isLoadingTodayWeather(); }));
    int changes = 0;
    QObject::connect(&state, &AppState::changed, [&] { ++changes; });

    state.expandPanel();
    changes = 0;
    platform.clock.advance(3s);
    EXPECT_EQ(changes, 3);

    state.hideToEdge();
    AppStateTestAccess::settle(state);
    changes = 0;
    platform.clock.advance(150s); // two looks at the media players among them
    AppStateTestAccess::settle(state);
    EXPECT_EQ(changes, 0);
}

TEST(AppStateLifecycleTest, FocusFinishingDuringATick)
{
    const struct
    {
        PomodoroMode mode;
        bool alertsOn;
    } cases[] = {{PomodoroMode::focus, true}, {PomodoroMode::breakTime, true}, {PomodoroMode::focus, false}};
    for (const auto &c : cases) {
        FakePlatform platform({{"focusAlertsEnabled", c.alertsOn}});
        AppState state(platform.ports());
        state.start();
        int layouts = 0;
        state.onChromeNeedsLayout = [&] { ++layouts; };
        state.setPomodoro(runningSince(platform.clock.now(), 2.5, c.mode));

        platform.clock.advance(2s);
        EXPECT_TRUE(state.pomodoro().isRunning);
        platform.clock.advance(1s);
        EXPECT_FALSE(state.pomodoro().isRunning);
        EXPECT_EQ(state.pomodoro().remaining, 0);
        EXPECT_FALSE(state.pomodoro().finishedPendingNotification);
        EXPECT_EQ(state.pomodoroAlertVisible(), c.alertsOn);
        EXPECT_EQ(layouts, c.alertsOn ? 1 : 0);

        // The finish is reported once and never later.
        state.setPomodoroAlertVisible(false);
        platform.clock.advance(5s);
        EXPECT_FALSE(state.pomodoroAlertVisible());
    }
}

TEST(AppStateLifecycleTest, AFocusPeriodThatEndedWhileClosedAlertsOnTheFirstTick)
{
    FakePlatform platform;
    {
        LocalStore seed;
        ASSERT_FALSE(seed.loadRecord<PomodoroState>(LocalStore::Key::pomodoro));
        ASSERT_TRUE(seed.save(LocalStore::Key::pomodoro,
                              runningSince(platform.clock.now().addSecs(-3600), 1500).toJson()));
    }
    AppState state(platform.ports());
    state.start();
    EXPECT_FALSE(state.pomodoro().isRunning);
    EXPECT_EQ(state.pomodoro().remaining, 0);
    EXPECT_TRUE(state.pomodoro().finishedPendingNotification);
    platform.clock.advance(1s);
    EXPECT_TRUE(state.pomodoroAlertVisible());
    EXPECT_FALSE(state.pomodoro().finishedPendingNotification);
}

TEST(AppStateLifecycleTest, TheOldFocusDefaultIsMigratedOnlyOnce)
{
    PomodoroState sixteen;
    sixteen.setFocusMinutes(16);
    FakePlatform platform;
    writeRecord(QStringLiteral("pomodoro"), sixteen.toJson());
    {
        AppState first(platform.ports());
        first.start();
        EXPECT_EQ(first.pomodoro().focusDuration, 1500);
        // The user then really chooses 16 minutes.
        PomodoroState chosen = first.pomodoro();
        chosen.setFocusMinutes(16);
        first.setPomodoro(chosen);
        first.persist();
    }
    AppState second(platform.ports());
    second.start();
    EXPECT_EQ(second.pomodoro().focusDuration, 960);
}

TEST(AppStateLifecycleTest, RunningFocusTimerIsSavedEveryTwentySeconds)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    state.setPomodoro(runningSince(platform.clock.now(), 1000));

    const auto remaining = [&state] {
        AppStateTestAccess::settle(state);
        return readRecord(QStringLiteral("pomodoro")).value(QStringLiteral("remaining")).toDouble();
    };
    platform.clock.advance(1s);
    EXPECT_EQ(remaining(), 999);
    platform.clock.advance(20s);
    EXPECT_EQ(remaining(), 999);
    platform.clock.advance(1s);
    EXPECT_EQ(remaining(), 978);
}

TEST(AppStateLifecycleTest, FirstRefreshAndTheFiveMinuteRefresh)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    EXPECT_EQ(platform.eventStore.eventQueries, 0);
    platform.clock.advance(1600ms);
    EXPECT_EQ(platform.eventStore.eventQueries, 1);
    platform.clock.advance(298400ms); // 300 s after start: not yet more than 300
    EXPECT_EQ(platform.eventStore.eventQueries, 1);
    platform.clock.advance(1s);
    EXPECT_EQ(platform.eventStore.eventQueries, 2);
}

TEST(AppStateLifecycleTest, StoreChangesAreDebounced)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    platform.clock.advance(2s); // past the first refresh
    const int before = platform.eventStore.eventQueries;
    for (int burst = 0; burst < 3; ++burst) {
        Q_EMIT platform.eventStore.changed();
        platform.clock.advance(100ms);
    }
    EXPECT_EQ(platform.eventStore.eventQueries, before);
    platform.clock.advance(399ms);
    EXPECT_EQ(platform.eventStore.eventQueries, before);
    platform.clock.advance(1ms);
    EXPECT_EQ(platform.eventStore.eventQueries, before + 1);
    platform.clock.advance(5s);
    EXPECT_EQ(platform.eventStore.eventQueries, before + 1);
}

// A sync client that rewrites a calendar file every 100 ms never lets the
// store rest: each version still shows within a second of being written.
TEST(AppStateLifecycleTest, AStoreThatNeverRestsStillShowsItsChanges)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    platform.clock.advance(2s);
    AppStateTestAccess::settle(state);
    const auto shownVersion = [&state] {
        AppStateTestAccess::settle(state);
        return state.calendarEvents().isEmpty() ? -1 : state.calendarEvents().first().title.toInt();
    };
    EventStoreEvent event;
    event.identifier = QStringLiteral("work/sync.ics");
    event.startDate = platform.clock.now().addSecs(3600);
    event.endDate = event.startDate.addSecs(1800);
    QList<QDateTime> written;
    for (int version = 0; version < 100; ++version) {
        event.title = QString::number(version);
        platform.eventStore.stored = {event};
        written.append(platform.clock.now());
        Q_EMIT platform.eventStore.changed();
        for (int step = 0; step < 10; ++step) {
            platform.clock.advance(10ms);
            const int shown = shownVersion();
            // Every version written a second ago or earlier is shown, or a
            // later one.
            int due = -1;
            for (int n = 0; n < written.size(); ++n) {
                if (written[n].msecsTo(platform.clock.now()) >= 1000)
                    due = n;
            }
            ASSERT_GE(shown, due) << "at version " << version;
        }
    }
}

TEST(AppStateLifecycleTest, WakeResetsTheStoresOnce)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    platform.clock.advance(2s);
    Q_EMIT platform.wake.didWake();
    state.refreshAfterSystemWake(); // the shell's own wake handler
    const int resets = platform.eventStore.reloads;
    EXPECT_GT(resets, 0);
    platform.clock.advance(3s);
    state.refreshAfterSystemWake();
    EXPECT_EQ(platform.eventStore.reloads, 2 * resets);
}

TEST(AppStateLifecycleTest, PrayerNotificationStatesAreSavedOnlyAfterStart)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.setPrayerNotificationStates({{QStringLiteral("fajr"), true}});
    EXPECT_FALSE(QFile::exists(storeFolder() + u"/prayerNotificationStates.json"));
    state.start();
    state.setPrayerNotificationStates({{QStringLiteral("isha"), false}});
    AppStateTestAccess::settle(state);
    EXPECT_EQ(readRecord(QStringLiteral("prayerNotificationStates")), QJsonObject({{"isha", false}}));
}

TEST(AppStateLifecycleTest, UnreadableRecordsFallBackAndStayUntouched)
{
    FakePlatform platform;
    writeRecord(QStringLiteral("links"), QJsonArray{QJsonObject{{"title", "no id"}}});
    QFile original(storeFolder() + u"/links.json");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    AppState state(platform.ports());
    state.start();
    EXPECT_TRUE(state.links().isEmpty());
    state.persist();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);
}

// XDG_DATA_HOME naming a file (that stops root too): there is no saved
// copy to speak of, and the cards with records say from the start that
// changes cannot be saved, and where.
TEST(AppStateLifecycleTest, ADataFolderThatCannotBeMadeIsSaidWithItsPath)
{
    FakePlatform platform;
    const QString file = QDir::homePath() + u"/not-a-folder";
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("XDG_DATA_HOME", file.toUtf8());

    AppState state(platform.ports());
    state.start();
    ASSERT_TRUE(state.addLink(u"Docs"_qs, u"docs.org"_qs));
    AppStateTestAccess::settle(state);
    const QString said = u"Not saved: \u2068~/not-a-folder/Amvo\u2069 cannot be written (\u2068Not a directory\u2069)."_qs;
    for (const RailModule module : {RailModule::links, RailModule::fileTray, RailModule::focus, RailModule::prayers})
        EXPECT_EQ(state.unsavedRecordMessage(module), said) << int(module);
    EXPECT_TRUE(state.unsavedRecordMessage(RailModule::today).isEmpty());
    EXPECT_EQ(state.links().size(), 1);
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST(AppStateLifecycleTest, EdgeAlertsExpireOnTheTick)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    CalendarEvent event;
    event.id = QStringLiteral("e");
    state.setActiveCalendarAlert(event);
    platform.clock.advance(599s);
    EXPECT_TRUE(state.activeCalendarAlert());
    platform.clock.advance(1s);
    EXPECT_FALSE(state.activeCalendarAlert());
}

TEST(AppStateLifecycleTest, ClipboardPulseEndsAfterItsDuration)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.showClipboardPulse();
    state.showClipboardPulse();
    EXPECT_EQ(state.clipboardPulse(), 2);
    platform.clock.advance(1399ms);
    EXPECT_TRUE(state.clipboardPulseActive());
    platform.clock.advance(1ms);
    EXPECT_FALSE(state.clipboardPulseActive());

    state.setClipboardAnimationEnabled(false);
    state.showClipboardPulse();
    EXPECT_EQ(state.clipboardPulse(), 2);
}

TEST(AppStateLifecycleTest, FileTrayDropTakesLocalFilesOnly)
{
    FakePlatform platform;
    AppState state(platform.ports());
    EXPECT_FALSE(state.receiveFileTrayDrop({}));
    EXPECT_FALSE(state.receiveFileTrayDrop({QUrl(QStringLiteral("https://example.org/a.pdf"))}));
    EXPECT_FALSE(state.isExpanded());
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("a.pdf"));
    QFile(existing).open(QIODevice::WriteOnly);
    EXPECT_TRUE(state.receiveFileTrayDrop({QUrl::fromLocalFile(existing)}));
    EXPECT_EQ(state.selectedModule(), RailModule::fileTray);
    EXPECT_TRUE(state.isExpanded());
    AppStateTestAccess::settle(state);
    EXPECT_EQ(state.fileTrayItems().size(), 1);
}

// The rail runs all day: a tick that finds nothing to do must not touch the
// heap, the alert checks over the day's lists included.
TEST(AppStateLifecycleTest, ATickThatFindsNothingToDoAllocatesNothing)
{
    if (!AllocationCount::available())
        GTEST_SKIP() << "only the sanitised build counts allocations";
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    platform.clock.advance(20s); // past the first refreshes
    const QDateTime now = platform.clock.now();
    CalendarEvent later;
    later.id = QStringLiteral("later");
    later.title = QStringLiteral("Review");
    later.startDate = now.addSecs(3 * 3600);
    later.endDate = now.addSecs(4 * 3600);
    state.setCalendarEvents({later});
    PrayerDay day;
    day.dateID = QStringLiteral("2026-03-02");
    day.times = {PrayerTime{PrayerName::asr, now.addSecs(5 * 3600), true}};
    state.setPrayerDay(day);
    ReminderItem due;
    due.id = QStringLiteral("r1");
    due.title = QStringLiteral("Call");
    due.dueDate = now.addSecs(6 * 3600);
    due.includesTime = true;
    state.setReminders({due});

    // Thirty seconds hold two alert checks and no now-playing refresh
    // (that one asks the players, once a minute).
    QStringList allocating;
    for (int second = 1; second <= 30; ++second) {
        platform.clock.setNow(now.addSecs(second));
        const AllocationCount count;
        state.tick();
        if (count.count() > 0)
            allocating << QStringLiteral("second %1: %2").arg(second).arg(count.count());
    }
    EXPECT_TRUE(allocating.isEmpty()) << allocating.join(u", ").toStdString();
}

// At rest the tick wakes only for what can change: the now-playing look
// once a minute and the five-minute refresh, not every second, and no
// helper program runs for the mute.
TEST(AppStateLifecycleTest, AtRestTheTickSleepsUntilSomethingIsDue)
{
    FakePlatform platform;
    AppState state(platform.ports());
    // The players answer on a worker, through the event loop: each second
    // of fake time lets their answers land.
    const auto live = [&platform](int seconds) {
        for (int second = 0; second < seconds; ++second) {
            platform.clock.advance(1s);
            waitFor([] { return false; }, 2);
        }
    };
    state.start();
    live(20);
    const int before = platform.clock.runCount();
    live(600);
    const int wakes = platform.clock.runCount() - before;
    EXPECT_GE(wakes, 10);
    EXPECT_LE(wakes, 14);
    EXPECT_EQ(platform.eventStore.eventQueries, 3) << "first refresh and two five-minute ones";
    EXPECT_TRUE(platform.processRunner.requests.isEmpty());
    EXPECT_EQ(platform.soundServerEvents.listens, 0);

    // The Soundscapes view wants the mute: read once, then followed.
    // The players are asked on a worker: their answers come through the
    // event loop.
    state.openModule(RailModule::nowPlaying);
    EXPECT_EQ(platform.soundServerEvents.listens, 1);
    live(2);
    EXPECT_TRUE(waitFor([&] { return platform.processRunner.requests.size() == 1; }));
    live(120);
    EXPECT_EQ(platform.processRunner.requests.size(), 1);
    platform.soundServerEvents.fire();
    EXPECT_TRUE(waitFor([&] { return platform.processRunner.requests.size() == 2; }));
}

// Alerts, a focus period's end and a clipboard copy are noticed no later
// than with a tick every second.
TEST(AppStateLifecycleTest, TheSleepingTickWakesForAlertsFocusAndCopies)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    platform.clock.advance(20s);

    // A prayer 200 s on: raised from one second before its time.
    const QDateTime start = platform.clock.now();
    PrayerDay day;
    day.dateID = start.toString(QStringLiteral("yyyy-MM-dd"));
    day.times = {PrayerTime{PrayerName::asr, start.addSecs(200), true}};
    state.setPrayerDay(day);
    platform.clock.advance(198s);
    EXPECT_FALSE(state.activePrayerAlert());
    platform.clock.advance(1s);
    ASSERT_TRUE(state.activePrayerAlert());
    state.setActivePrayerAlert(std::nullopt);

    // A calendar event whose ten-minute window opens in 100 s.
    CalendarEvent event;
    event.id = QStringLiteral("e");
    event.title = QStringLiteral("Review");
    event.startDate = platform.clock.now().addSecs(700);
    event.endDate = event.startDate.addSecs(1800);
    state.setCalendarEvents({event});
    platform.clock.advance(99s);
    EXPECT_FALSE(state.activeCalendarAlert());
    platform.clock.advance(1s);
    EXPECT_TRUE(state.activeCalendarAlert());

    // A focus period ending in 2.5 s is over within the next second.
    PomodoroState running;
    running.isRunning = true;
    running.startedAt = platform.clock.now();
    running.remaining = 2.5;
    state.setPomodoro(running);
    platform.clock.advance(3s);
    EXPECT_FALSE(state.pomodoro().isRunning);

    // A copy is captured at the next second.
    const qsizetype items = state.clipboardItems().size();
    platform.clipboard.setText(QStringLiteral("copied words"));
    platform.clock.advance(1s);
    // Read on a worker, so it lands through the event loop.
    EXPECT_TRUE(waitFor([&] { return state.clipboardItems().size() == items + 1; }));
}

} // namespace
