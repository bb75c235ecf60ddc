#include "RailShellFixture.h"

#include "app/RailHoverUpdateScheduler.h"

#include <QCoreApplication>

#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Every hover behaviour as the desktop's pointer monitor drives it: no
// polling, only the reported activity.
class RailHoverControllerTest : public RailShellFixture
{
protected:
    void SetUp() override
    {
        RailShellFixture::SetUp();
        platform.pointerMonitor.granted = true;
    }

    // Collapsed right rail on A: 18 x 716 at (1422, 104.5); its hot zone is
    // x 1416...1443, y 396.5...528.5.
    void openByHover()
    {
        pointAt(1430, 460);
        advance(120ms);
        ASSERT_TRUE(state->isExpanded());
    }
    RailHoverController &hover() { return shell->hover(); }
};

TEST_F(RailHoverControllerTest, HotZoneOpensTheRailWithinTheDelay)
{
    start();
    const struct
    {
        const char *name;
        QPointF pointer;
        bool opens;
    } cases[] = {
        {"zone centre", {1430, 460}, true},
        {"zone, 3 past the edge", {1442.5, 397}, true},
        {"zone, 24 into the screen", {1416, 528}, true},
        {"25 into the screen", {1415, 460}, false},
        {"on the panel above the zone", {1430, 540}, false},
        {"on the panel below the zone", {1430, 390}, false},
    };
    for (const auto &c : cases) {
        state->hideToEdge();
        pointAt(c.pointer.x(), c.pointer.y());
        advance(120ms);
        EXPECT_EQ(state->isExpanded(), c.opens) << c.name;
        EXPECT_EQ(state->isDockRevealed(), c.opens) << c.name;
        // Away from everything, so the next case starts closed.
        pointAt(700, 450);
        advance(1s);
    }
}

TEST_F(RailHoverControllerTest, ExpandedSideRailHidesAfterTheDelay)
{
    start();
    openByHover();
    advance(0ms);
    const QRectF frame = panelOn(QStringLiteral("A"))->frame();
    ASSERT_EQ(frame, QRectF(999, 104.5, 441, 716));

    // 21 to the side of the panel keeps it open.
    pointAt(999 - 21, 460);
    advance(2s);
    EXPECT_TRUE(state->isExpanded());

    // 23 away: hidden 0.55 s after the update that saw it.
    pointAt(999 - 23, 460);
    hover().updateRailHoverState(false);
    EXPECT_TRUE(hover().isHidePending());
    advance(549ms);
    EXPECT_TRUE(state->isExpanded());
    advance(1ms);
    EXPECT_FALSE(state->isExpanded());
    EXPECT_FALSE(state->isDockRevealed());
}

TEST_F(RailHoverControllerTest, ComingBackCancelsThePendingHide)
{
    start();
    openByHover();
    pointAt(900, 460);
    hover().updateRailHoverState(false);
    advance(300ms);
    pointAt(1200, 460);
    advance(100ms);
    EXPECT_FALSE(hover().isHidePending());
    advance(2s);
    EXPECT_TRUE(state->isExpanded());
}

TEST_F(RailHoverControllerTest, HideDelayDependsOnEdgeAndState)
{
    const struct
    {
        const char *name;
        RailEdge edge;
        bool expanded;
        int delayMs;
    } cases[] = {
        {"top edge", RailEdge::top, true, 100},
        {"side, expanded", RailEdge::right, true, 550},
        {"side, revealed only", RailEdge::right, false, 280},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state->setRailEdge(c.edge);
        start();
        state->setIsDockRevealed(true);
        if (c.expanded)
            state->setIsExpanded(true);
        advance(0ms);
        pointAt(700, 100);
        hover().updateRailHoverState(false);
        // A later update keeps the first deadline.
        advance(std::chrono::milliseconds(c.delayMs / 2));
        hover().updateRailHoverState(false);
        advance(std::chrono::milliseconds(c.delayMs - c.delayMs / 2 - 1));
        EXPECT_TRUE(state->isDockRevealed());
        advance(1ms);
        EXPECT_FALSE(state->isDockRevealed());
        EXPECT_FALSE(state->isExpanded());
        shell.reset();
    }
}

TEST_F(RailHoverControllerTest, EdgeNotificationsNeitherOpenNorHide)
{
    start();
    // Something shows while collapsed: the zone does not open the rail.
    for (auto raise : {+[](AppState &s) { s.setPomodoroAlertVisible(true); },
                       +[](AppState &s) { s.setClipboardPulseActive(true); },
                       +[](AppState &s) {
                           s.setActiveReminderAlert(ActiveReminderAlert{ReminderItem{}, QDateTime::currentDateTimeUtc()});
                       }}) {
        raise(*state);
        advance(0ms);
        const QRectF frame = panelOn(QStringLiteral("A"))->frame();
        pointAt(1430, frame.y() + frame.height() / 2);
        advance(500ms);
        EXPECT_FALSE(state->isExpanded());
        state->setPomodoroAlertVisible(false);
        state->setClipboardPulseActive(false);
        state->setActiveReminderAlert(std::nullopt);
        pointAt(700, 450);
        advance(100ms);
    }

    // Open, then an alert comes: moving away does not hide it.
    openByHover();
    state->setPomodoroAlertVisible(true);
    pointAt(100, 450);
    advance(3s);
    EXPECT_TRUE(state->isExpanded());
    state->setPomodoroAlertVisible(false);
    advance(700ms);
    EXPECT_FALSE(state->isExpanded());
}

TEST_F(RailHoverControllerTest, StatusMenuHoldKeepsTheRailOpen)
{
    start();
    state->expandPanel();
    shell->holdStatusMenuOpenBriefly();
    pointAt(100, 450);
    advance(3999ms);
    EXPECT_TRUE(state->isExpanded());
    EXPECT_TRUE(hover().isHolding());
    // At the end of the hold the normal rules apply: hidden after the delay.
    advance(1ms);
    EXPECT_FALSE(hover().isHolding());
    EXPECT_TRUE(state->isExpanded());
    advance(550ms);
    EXPECT_FALSE(state->isExpanded());

    // A new hold restarts the duration.
    state->setStatusMenuOpenHoldDuration(2);
    state->expandPanel();
    shell->holdStatusMenuOpenBriefly();
    advance(1500ms);
    shell->holdStatusMenuOpenBriefly();
    advance(1900ms);
    EXPECT_TRUE(state->isExpanded());
}

TEST_F(RailHoverControllerTest, PrimaryModeUsesTheOnlyPanelFromAnotherDisplay)
{
    start();
    state->expandPanel();
    pointAt(2500, 500);
    advance(700ms);
    EXPECT_FALSE(state->isExpanded());
    EXPECT_EQ(shell->windows().panelCount(), 1);
}

TEST_F(RailHoverControllerTest, ActiveDisplayModeFollowsThePointerWhileClosed)
{
    state->setRailDisplayMode(RailDisplayMode::activeDisplay);
    pointAt(700, 450);
    start();
    FakeRailPanel *onA = panelOn(QStringLiteral("A"));
    ASSERT_TRUE(onA);

    // Something shows: the rail stays where it is.
    state->setPomodoroAlertVisible(true);
    pointAt(2500, 500);
    advance(200ms);
    EXPECT_EQ(panelOn(QStringLiteral("A")), onA);
    EXPECT_FALSE(panelOn(QStringLiteral("B")));

    state->setPomodoroAlertVisible(false);
    advance(200ms);
    EXPECT_TRUE(onA->closed);
    ASSERT_TRUE(panelOn(QStringLiteral("B")));
    EXPECT_EQ(shell->windows().panelCount(), 1);

    // And the hot zone of the new display opens it on the same update.
    pointAt(3350, 540);
    advance(120ms);
    EXPECT_TRUE(state->isExpanded());
}

TEST_F(RailHoverControllerTest, MonitorThatLooksItselfIsToldWhichLooksMatter)
{
    platform.pointerMonitor.coalesces = true;
    start();
    const auto matters = [&](QPointF point) {
        const std::optional<PointerMonitor::LookInterest> &interest = platform.pointerMonitor.interest;
        if (!interest)
            return false;
        if (interest->everywhere)
            return true;
        return std::any_of(interest->areas.begin(), interest->areas.end(),
                           [&](const QRectF &area) { return area.contains(point); });
    };
    // Closed and quiet: only looks near the panel or in its hot zone.
    ASSERT_TRUE(platform.pointerMonitor.interest);
    EXPECT_EQ(platform.pointerMonitor.interest->interval, 0.06);
    EXPECT_EQ(platform.pointerMonitor.interest->displays.size(), platform.screens.list.size());
    EXPECT_TRUE(matters({1430, 460}));
    EXPECT_TRUE(matters({1425, 800}));
    EXPECT_FALSE(matters({700, 450}));

    // A reported look is acted on at once: it was coalesced already.
    platform.screens.pointer = QPointF(1430, 460);
    platform.pointerMonitor.look();
    EXPECT_TRUE(state->isExpanded());
    // Open, leaving matters anywhere, twice as promptly.
    EXPECT_TRUE(matters({700, 450}));
    EXPECT_EQ(platform.pointerMonitor.interest->interval, 0.03);

    platform.screens.pointer = QPointF(700, 450);
    platform.pointerMonitor.look();
    EXPECT_TRUE(hover().isHidePending());
    advance(1s);
    EXPECT_FALSE(state->isExpanded());
    EXPECT_FALSE(matters({700, 450}));

    // A hold from the status menu makes every look matter until it ends.
    shell->holdStatusMenuOpenBriefly();
    EXPECT_TRUE(matters({700, 450}));
    advance(10s);
    EXPECT_FALSE(matters({700, 450}));

    // Following the pointer's display, all of a display without the rail
    // matters: the rail would move there.
    state->setRailDisplayMode(RailDisplayMode::activeDisplay);
    advance(200ms);
    ASSERT_TRUE(panelOn(QStringLiteral("A")));
    EXPECT_TRUE(matters({2500, 500}));
    EXPECT_FALSE(matters({700, 450}));
    platform.screens.pointer = QPointF(2500, 500);
    platform.pointerMonitor.look();
    EXPECT_TRUE(panelOn(QStringLiteral("B")));
    EXPECT_TRUE(matters({700, 450}));
    EXPECT_FALSE(matters({2500, 500}));
}

TEST(RailHoverUpdateSchedulerTest, RequestsWhilePendingAreDropped)
{
    FakeClock clock;
    int runs = 0;
    RailHoverUpdateScheduler scheduler(clock, [&] { ++runs; });
    scheduler.request(0.06);
    clock.advance(20ms);
    scheduler.request(0.03);
    scheduler.request(0.01);
    clock.advance(39ms);
    EXPECT_EQ(runs, 0);
    clock.advance(1ms);
    EXPECT_EQ(runs, 1);
    clock.advance(1s);
    EXPECT_EQ(runs, 1);

    scheduler.request(0.03);
    scheduler.cancel();
    clock.advance(1s);
    EXPECT_EQ(runs, 1);
}

TEST(RailHoverTrackerTest, PollsOnlyWhileStarted)
{
    FakeClock clock;
    int updates = 0;
    RailHoverTracker tracker(clock, nullptr, [] { return 0.06; }, [&] { ++updates; });
    tracker.requestUpdate();
    clock.advance(1s);
    EXPECT_EQ(updates, 0);

    tracker.start();
    clock.advance(1s);
    // One poll every 0.06 s, each update 0.06 s after the first request.
    EXPECT_GE(updates, 8);
    EXPECT_LE(updates, 17);
    tracker.stop();
    const int stopped = updates;
    clock.advance(1s);
    tracker.requestUpdate();
    clock.advance(1s);
    EXPECT_EQ(updates, stopped);
}

TEST(RailHoverTrackerTest, PollsWhereTheDesktopGrantsNoMonitor)
{
    FakeClock clock;
    FakePointerMonitor refused(false);
    int updates = 0;
    RailHoverTracker tracker(clock, &refused, [] { return 0.06; }, [&] { ++updates; });
    tracker.start();
    EXPECT_TRUE(tracker.isPolling());
    clock.advance(1s);
    EXPECT_GE(updates, 8);
}

TEST(RailHoverTrackerTest, MonitorActivityAloneDrivesTheUpdates)
{
    FakeClock clock;
    FakePointerMonitor monitor;
    double interval = 0.06;
    int updates = 0;
    RailHoverTracker tracker(clock, &monitor, [&] { return interval; }, [&] { ++updates; });
    monitor.activity();
    tracker.start();
    EXPECT_TRUE(monitor.isStarted());
    EXPECT_FALSE(tracker.isPolling());
    // The first look at the pointer, then nothing at all while it is still:
    // no timer is left that could wake the process.
    clock.advance(60ms);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(10s);
    EXPECT_EQ(updates, 1);

    // A burst of motion makes one update, 0.06 s after its first event; the
    // monitor sleeps until that update has looked at the pointer.
    monitor.activity();
    EXPECT_TRUE(monitor.isPaused());
    clock.advance(30ms);
    monitor.activity();
    monitor.activity();
    clock.advance(29ms);
    EXPECT_EQ(updates, 1);
    clock.advance(1ms);
    EXPECT_EQ(updates, 2);
    // Motion while it slept makes one more update, on the timer: the monitor
    // sleeps on, so a moving pointer wakes the process once per look.
    EXPECT_TRUE(monitor.isPaused());
    clock.advance(60ms);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(monitor.isPaused());
    clock.advance(10s);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(monitor.isPaused());

    // Twice as prompt while the rail is open.
    interval = 0.03;
    monitor.activity();
    clock.advance(30ms);
    EXPECT_EQ(updates, 4);

    tracker.stop();
    EXPECT_FALSE(monitor.isStarted());
    monitor.activity();
    clock.advance(1s);
    EXPECT_EQ(updates, 4);
}

TEST(RailHoverTrackerTest, LooksOfAMonitorThatCoalescesRunAtOnce)
{
    FakeClock clock;
    FakePointerMonitor monitor;
    monitor.coalesces = true;
    int updates = 0;
    RailHoverTracker tracker(clock, &monitor, [] { return 0.06; }, [&] { ++updates; });
    tracker.start();
    clock.advance(60ms);
    ASSERT_EQ(updates, 1);
    monitor.look();
    EXPECT_EQ(updates, 2);
    monitor.look();
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(monitor.isPaused());
    EXPECT_EQ(clock.pendingCount(), 0);
    tracker.stop();
    monitor.look();
    EXPECT_EQ(updates, 3);
}

TEST(RailHoverTrackerTest, OwnPointerEventsAskForAnUpdate)
{
    FakeClock clock;
    FakePointerMonitor monitor;
    int updates = 0;
    RailHoverTracker tracker(clock, &monitor, [] { return 0.06; }, [&] { ++updates; });
    tracker.start();
    clock.advance(1s);
    ASSERT_EQ(updates, 1);

    QWidget widget;
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
        clock.advance(60ms);
    }
    EXPECT_EQ(updates, 4);
    // Neither key nor wheel events.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &key);
    clock.advance(1s);
    EXPECT_EQ(updates, 4);

    tracker.stop();
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    clock.advance(1s);
    EXPECT_EQ(updates, 4);
}

} // namespace
