// AppState's stored settings, construction and rail state.
#include "state/AppState.h"
#include "core/RailLayout.h"

#include "FakePlatform.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds the JSON string array form in which the rail order and the hidden modules are stored.
// Order and duplicates stay as given, and no name is checked, so a test can also pass names that
// match no module.
QJsonArray names(std::initializer_list<const char *> list)
{
    QJsonArray array;
    for (const char *name : list)
        array.append(QString::fromLatin1(name));
    return array;
}

QList<RailModule> modules(std::initializer_list<RailModule> list)
{
    return QList<RailModule>(list);
}

// Takes over four of the state's callbacks and logs them into one list, so a test can check the
// order between different callbacks and not just that each one ran. The lambdas hold this object's
// address: it must not be copied or moved, and must be alive whenever the state calls back.
struct Recorder
{
    explicit Recorder(AppState &state)
    {
        state.onExpandedChange = [this](bool value) { calls.append(value ? "expanded:true" : "expanded:false"); };
        state.onDockRevealChange = [this](bool value) { calls.append(value ? "revealed:true" : "revealed:false"); };
        state.onChromeNeedsLayout = [this] { calls.append("layout"); };
        state.onDisplayModeChange = [this] { calls.append("displayMode"); };
    }
    QStringList calls;
};

TEST(AppStateTest, DefaultsWithoutAnySettings)
{
    FakePlatform platform;
    // start() is not called, so everything below is what the constructor alone sets up.
    AppState state(platform.ports());
    EXPECT_EQ(state.railEdge(), RailEdge::right);
    EXPECT_EQ(state.railSize(), RailSize::standard);
    EXPECT_EQ(state.railDisplayMode(), RailDisplayMode::primary);
    EXPECT_TRUE(state.showEdgeHandle());
    EXPECT_EQ(state.railVerticalPosition(), RailVerticalPosition::center);
    EXPECT_EQ(state.statusMenuOpenHoldDuration(), 4.0);
    EXPECT_TRUE(state.showMinimizeAllAppsButton());
    EXPECT_TRUE(state.clipboardAnimationEnabled());
    EXPECT_EQ(state.selectedWebSearchProviderID(), u"google");
    EXPECT_EQ(state.clipboardHistoryLimit(), 40);
    EXPECT_TRUE(state.focusAlertsEnabled() && state.calendarAlertsEnabled() && state.prayerAlertsEnabled()
                && state.reminderAlertsEnabled());
    const auto canonical = allCases<RailModule>();
    EXPECT_EQ(state.railModuleOrder(), QList<RailModule>(canonical.begin(), canonical.end()));
    EXPECT_TRUE(state.hiddenRailModules().isEmpty());
    EXPECT_EQ(state.selectedModule(), RailModule::today);
    // The scale factor is static and so shared by all states in the process. A stored large rail
    // elsewhere sets it to 1.25, so this also expects construction to bring it back to 1.0.
    EXPECT_EQ(RailLayout::scaleFactor(), 1.0);
    EXPECT_EQ(state.webSearchProviders(), WebSearchProvider::defaults());
    EXPECT_EQ(state.prayerSettings(), PrayerSettings());
    EXPECT_EQ(state.pomodoro(), PomodoroState());
    EXPECT_EQ(state.nowPlaying().title, u"Nothing playing");
    EXPECT_EQ(state.wallpaperLibrary(), WallpaperLibrary::noir);
    // Construction reads and writes nothing else.
    EXPECT_TRUE(platform.preferences.writes.isEmpty());
    EXPECT_FALSE(state.hasLoadedPersistedState());
}

TEST(AppStateTest, StoredSettingsAndTheirFallbacks)
{
    // Mixes accepted values with ones of the wrong spelling, type or range, to show that each
    // setting falls back on its own: a bad entry does not disturb its neighbours.
    FakePlatform platform({
        {"railEdge", "Left"},
        {"railSize", "large"},
        {"railDisplayMode", "allDisplays"},
        {"showEdgeHandle", "no"},
        {"railVerticalPosition", "bottom"},
        {"statusMenuOpenHoldDuration", 25},
        {"clipboardHistoryLimit", 25},
        {"wallpaperLibrary", "wild"},
        {"calendarAlertLeadMinutesByEventID", QJsonObject{{"a", 5}, {"b", 2.5}}},
        {"prayerAlertsEnabled", false},
    });
    AppState state(platform.ports());
    // "Left" is not accepted as an edge, so the default stays; a value is not matched loosely.
    EXPECT_EQ(state.railEdge(), RailEdge::right);
    EXPECT_EQ(state.railSize(), RailSize::large);
    EXPECT_EQ(RailLayout::scaleFactor(), 1.25);
    EXPECT_EQ(state.railDisplayMode(), RailDisplayMode::allDisplays);
    // The string "no" is not a JSON boolean and is not read as false, so the default true remains.
    EXPECT_TRUE(state.showEdgeHandle());
    EXPECT_EQ(state.railVerticalPosition(), RailVerticalPosition::bottom);
    EXPECT_EQ(state.statusMenuOpenHoldDuration(), 25.0); // clamped only when assigned
    // The same stored 25 is kept as a hold duration but refused as a history limit, which returns
    // to 40.
    EXPECT_EQ(state.clipboardHistoryLimit(), 40);
    EXPECT_EQ(state.wallpaperLibrary(), WallpaperLibrary::wild);
    // The fractional 2.5 for "b" discards the whole map, including the valid 5 for "a".
    EXPECT_TRUE(state.calendarAlertLeadMinutesByEventID().isEmpty());
    EXPECT_FALSE(state.prayerAlertsEnabled());
}

TEST(AppStateTest, StoredRailOrder)
{
    using M = RailModule;
    // The stored order is completed, not replaced: recognised names keep their stored order, and
    // missing modules follow in canonical order. Only today is special, going to the front when
    // absent. So notes, calendar becomes today, notes, calendar, prayers, focus and so on, while
    // calendar, today keeps calendar first. With no recognised name the result is the canonical
    // order.
    const struct
    {
        const char *name;
        QJsonArray stored;
        QList<RailModule> order;
    } cases[] = {
        {"today missing goes first", names({"notes", "calendar"}),
         modules({M::today, M::notes, M::calendar, M::prayers, M::focus, M::keepAwake, M::links, M::fileTray,
                  M::wallpapers, M::reminders, M::nowPlaying})},
        {"today present keeps its place", names({"calendar", "today"}),
         modules({M::calendar, M::today, M::prayers, M::notes, M::focus, M::keepAwake, M::links, M::fileTray,
                  M::wallpapers, M::reminders, M::nowPlaying})},
        {"nothing valid", names({"Today", "now-playing"}),
         modules({M::today, M::calendar, M::prayers, M::notes, M::focus, M::keepAwake, M::links, M::fileTray,
                  M::wallpapers, M::reminders, M::nowPlaying})},
    };
    for (const auto &c : cases) {
        FakePlatform platform({{"railModuleOrder", c.stored}});
        AppState state(platform.ports());
        EXPECT_EQ(state.railModuleOrder(), c.order) << c.name;
    }
}

TEST(AppStateTest, EveryModuleHiddenLeavesCalendar)
{
    QJsonArray all;
    for (RailModule module : allCases<RailModule>())
        all.append(rawValue(module));
    FakePlatform platform({{"hiddenRailModules", all}});
    AppState state(platform.ports());
    // Even with all modules stored as hidden the visible list is not empty: calendar is the
    // fallback.
    EXPECT_EQ(state.visibleRailModules(), modules({RailModule::calendar}));
    state.start();
    // The default selection, today, is hidden here, so after start() the selection has to be the
    // one visible module.
    EXPECT_EQ(state.selectedModule(), RailModule::calendar);
}

TEST(AppStateTest, HidingAModuleResetsIt)
{
    FakePlatform platform;
    AppState state(platform.ports());
    Recorder recorder(state);
    // Selecting the module first means that hiding it must also move the selection, not just clear
    // its data.
    state.setSelectedModule(RailModule::calendar);
    CalendarEvent event;
    event.id = QStringLiteral("e1");
    state.setCalendarEvents({event});
    state.setActiveCalendarAlert(event);
    // Drops what the setup logged, so a layout entry found below can only come from hiding the
    // module.
    recorder.calls.clear();

    // The second argument is visibility: false hides the module, true shows it.
    state.setRailModule(RailModule::calendar, false);
    EXPECT_EQ(state.selectedModule(), RailModule::today);
    EXPECT_TRUE(state.calendarEvents().isEmpty());
    EXPECT_FALSE(state.activeCalendarAlert());
    EXPECT_TRUE(recorder.calls.contains(u"layout"));
    EXPECT_EQ(platform.preferences.value(QStringLiteral("hiddenRailModules")).toArray(), names({"calendar"}));
    EXPECT_FALSE(state.visibleRailModules().contains(RailModule::calendar));

    state.setRailModule(RailModule::calendar, true);
    EXPECT_TRUE(state.visibleRailModules().contains(RailModule::calendar));
    // The count covers the whole test, so the one query comes from showing the module again;
    // selecting and hiding it asked the event store nothing.
    EXPECT_EQ(platform.eventStore.eventQueries, 1) << "showing a module loads it";
}

TEST(AppStateTest, TheLastVisibleModuleCannotBeHidden)
{
    // Hides nine of the eleven modules, leaving two to hide one after the other.
    FakePlatform platform({{"hiddenRailModules", names({"today", "calendar", "prayers", "notes", "focus", "keepAwake",
                                                        "links", "fileTray", "wallpapers"})}});
    AppState state(platform.ports());
    ASSERT_EQ(state.visibleRailModules(), modules({RailModule::reminders, RailModule::nowPlaying}));
    state.setRailModule(RailModule::reminders, false);
    EXPECT_EQ(state.visibleRailModules(), modules({RailModule::nowPlaying}));
    // The request is ignored. Had the module been hidden after all, the fallback for an empty rail
    // would have shown calendar here instead of nowPlaying.
    state.setRailModule(RailModule::nowPlaying, false);
    EXPECT_EQ(state.visibleRailModules(), modules({RailModule::nowPlaying}));
}

TEST(AppStateTest, HidingARunningFocusTimerKeepsItsAlert)
{
    FakePlatform platform;
    AppState state(platform.ports());
    PomodoroState running;
    running.start(platform.clock.now());
    state.setPomodoro(running);
    state.setPomodoroAlertVisible(true);
    // Unlike calendar, whose events and alert are cleared on hiding, focus keeps its running timer
    // and visible alert.
    state.setRailModule(RailModule::focus, false);
    EXPECT_TRUE(state.pomodoroAlertVisible());
    EXPECT_TRUE(state.pomodoro().isRunning);
}

TEST(AppStateTest, HidingLinksStopsThePulse)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.showClipboardPulse();
    // Without a pulse running at this point the last expectation would hold even if hiding links
    // did nothing.
    ASSERT_TRUE(state.clipboardPulseActive());
    state.setRailModule(RailModule::links, false);
    EXPECT_FALSE(state.clipboardPulseActive());
}

TEST(AppStateTest, MovingModules)
{
    using M = RailModule;
    const struct
    {
        const char *name;
        QJsonArray hidden;
        RailModule module;
        // The index counts visible modules only and is clamped to their range. With focus hidden,
        // moving today to 99 leaves nine other visible modules, so today lands after them, and
        // focus follows behind.
        int index;
        QList<RailModule> order;
    } cases[] = {
        {"negative index puts it first", {}, M::reminders, -3,
         modules({M::reminders, M::today, M::calendar, M::prayers, M::notes, M::focus, M::keepAwake, M::links,
                  M::fileTray, M::wallpapers, M::nowPlaying})},
        {"index past the end puts it last among the visible", names({"focus"}), M::today, 99,
         modules({M::calendar, M::prayers, M::notes, M::keepAwake, M::links, M::fileTray, M::wallpapers,
                  M::reminders, M::nowPlaying, M::today, M::focus})},
        {"hidden modules move behind", names({"calendar"}), M::notes, 0,
         modules({M::notes, M::today, M::prayers, M::focus, M::keepAwake, M::links, M::fileTray, M::wallpapers,
                  M::reminders, M::nowPlaying, M::calendar})},
    };
    for (const auto &c : cases) {
        FakePlatform platform({{"hiddenRailModules", c.hidden}});
        AppState state(platform.ports());
        Recorder recorder(state);
        state.moveRailModule(c.module, c.index);
        EXPECT_EQ(state.railModuleOrder(), c.order) << c.name;
        // Reordering does not ask for a new layout, whereas hiding a module does.
        EXPECT_FALSE(recorder.calls.contains(u"layout")) << c.name;
    }

    FakePlatform platform({{"hiddenRailModules", names({"calendar"})}});
    AppState state(platform.ports());
    const QList<RailModule> before = state.railModuleOrder();
    // Moving a hidden module changes nothing: calendar keeps its second place and is not even sent
    // behind the visible modules.
    state.moveRailModule(RailModule::calendar, 0);
    EXPECT_EQ(state.railModuleOrder(), before);
}

TEST(AppStateTest, ExpandAndCollapseAnnounceOnlyChanges)
{
    FakePlatform platform;
    AppState state(platform.ports());
    Recorder recorder(state);
    QSignalSpy changed(&state, &AppState::changed);

    state.expandPanel();
    // The rail is revealed before the panel expands, and hideToEdge() below undoes the two in
    // reverse order. Both sequences are compared exactly, so swapping the steps fails the test.
    EXPECT_EQ(recorder.calls, QStringList({"revealed:true", "expanded:true"}));
    // One signal for each of the two properties that changed; the repeated call below adds none.
    EXPECT_EQ(changed.size(), 2);
    state.expandPanel();
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(recorder.calls.size(), 2);

    recorder.calls.clear();
    state.hideToEdge();
    EXPECT_EQ(recorder.calls, QStringList({"expanded:false", "revealed:false"}));

    recorder.calls.clear();
    state.openModule(RailModule::focus);
    EXPECT_EQ(state.selectedModule(), RailModule::focus);
    EXPECT_TRUE(state.isExpanded());
    EXPECT_EQ(platform.eventStore.eventQueries, 0) << "focus loads nothing";

    state.openModule(RailModule::calendar);
    // The panel is already expanded, yet opening calendar still loads its events.
    EXPECT_EQ(platform.eventStore.eventQueries, 1);
}

TEST(AppStateTest, RailSettingsAreWrittenAndLaidOut)
{
    FakePlatform platform;
    AppState state(platform.ports());
    Recorder recorder(state);
    double scaleAtLayout = 0;
    // Replaces the recorder's layout handler and samples the scale during the callback. A size
    // change must update the scale before asking for layout: the reverse order would give 1.0
    // here, and no callback at all would leave 0.
    state.onChromeNeedsLayout = [&] { scaleAtLayout = RailLayout::scaleFactor(); };

    state.setRailSize(RailSize::large);
    EXPECT_EQ(scaleAtLayout, 1.25);
    EXPECT_EQ(platform.preferences.value(QStringLiteral("railSize")).toString(), u"large");

    state.setRailEdge(RailEdge::top);
    EXPECT_EQ(platform.preferences.value(QStringLiteral("railEdge")).toString(), u"top");
    state.setRailDisplayMode(RailDisplayMode::activeDisplay);
    EXPECT_EQ(recorder.calls.last(), u"displayMode");
    EXPECT_EQ(platform.preferences.value(QStringLiteral("railDisplayMode")).toString(), u"activeDisplay");
}

TEST(AppStateTest, MenuHoldDurationIsClampedWhenAssigned)
{
    const struct
    {
        double assigned;
        double stored;
        // Expected number of changed signals: two when clamping altered the assigned value, one
        // when it was already in range. For example 12 ends as 10.0 with two signals, while 5.5
        // stays with one. NaN fails every ordered comparison, so a simple clamp could let it
        // through; it must end at the lower bound, 1.0.
        int announcements;
    } cases[] = {{0.2, 1.0, 2}, {12, 10.0, 2}, {5.5, 5.5, 1}, {std::nan(""), 1.0, 2}};
    for (const auto &c : cases) {
        // A fresh platform for each row starts the write list empty, so the counts below belong to
        // one assignment.
        FakePlatform platform;
        AppState state(platform.ports());
        QSignalSpy changed(&state, &AppState::changed);
        state.setStatusMenuOpenHoldDuration(c.assigned);
        EXPECT_EQ(state.statusMenuOpenHoldDuration(), c.stored) << c.assigned;
        EXPECT_EQ(platform.preferences.value(QStringLiteral("statusMenuOpenHoldDuration")).toDouble(), c.stored);
        // Even when two signals are sent, the preference is written once, with the clamped value.
        EXPECT_EQ(platform.preferences.writes.count(QStringLiteral("statusMenuOpenHoldDuration")), 1);
        EXPECT_EQ(changed.size(), c.announcements) << c.assigned;
    }
}

} // namespace
