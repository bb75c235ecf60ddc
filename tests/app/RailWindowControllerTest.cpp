#include "RailShellFixture.h"

namespace {

using RailWindowControllerTest = RailShellFixture;

TEST_F(RailWindowControllerTest, PanelSetFollowsTheDisplayModeAtOnce)
{
    start();
    ASSERT_EQ(shell->windows().panelCount(), 1);
    FakeRailPanel *onA = panelOn(QStringLiteral("A"));
    ASSERT_TRUE(onA);
    EXPECT_TRUE(onA->shown);
    EXPECT_EQ(onA->frame(), QRectF(1422, 104.5, 18, 716));
    EXPECT_EQ(onA->minimum, QSizeF(18, 18));
    EXPECT_EQ(onA->maximum, QSizeF(1440, 875));

    // No clock advance: the mode change rebuilds the set itself.
    state->setRailDisplayMode(RailDisplayMode::allDisplays);
    ASSERT_EQ(shell->windows().panelCount(), 2);
    EXPECT_EQ(panelOn(QStringLiteral("A")), onA);
    EXPECT_FALSE(onA->closed);
    EXPECT_EQ(panelOn(QStringLiteral("B"))->frame(), QRectF(3342, 182, 18, 716));

    state->setRailDisplayMode(RailDisplayMode::secondary);
    EXPECT_EQ(shell->windows().panelCount(), 1);
    EXPECT_TRUE(onA->closed);
    EXPECT_TRUE(panelOn(QStringLiteral("B")));
}

TEST_F(RailWindowControllerTest, DisplaysWithoutIdentityNeverGetAPanel)
{
    ScreenInfo anonymous = displayB;
    anonymous.name.clear();
    platform.screens.list = {displayA, anonymous};
    state->setRailDisplayMode(RailDisplayMode::allDisplays);
    start();
    EXPECT_EQ(shell->windows().panelCount(), 1);
    EXPECT_EQ(panels.made.size(), 1u);

    // No display at all: every panel closes; they come back with a display.
    unplugTo({});
    EXPECT_EQ(shell->windows().panelCount(), 0);
    unplugTo({displayA});
    EXPECT_EQ(shell->windows().panelCount(), 1);
}

TEST_F(RailWindowControllerTest, CollapsingSideRailShrinksAfterADelay)
{
    start();
    FakeRailPanel *panel = panelOn(QStringLiteral("A"));
    // Keeps hover from hiding the open rail, and never opens it.
    pointAt(1300, 450);

    state->expandPanel();
    EXPECT_EQ(panel->frame().width(), 18) << "coalesced: nothing before the turn ends";
    advance(0ms);
    EXPECT_EQ(panel->frame(), QRectF(999, 104.5, 441, 716));

    state->hideToEdge();
    advance(0ms);
    EXPECT_TRUE(shell->windows().hasPendingShrink(QStringLiteral("A")));
    advance(199ms);
    EXPECT_EQ(panel->frame().width(), 441);
    advance(1ms);
    EXPECT_EQ(panel->frame(), QRectF(1422, 104.5, 18, 716));
    EXPECT_FALSE(shell->windows().hasPendingShrink(QStringLiteral("A")));

    // Opened again within the delay: the shrink never happens.
    state->expandPanel();
    advance(0ms);
    state->hideToEdge();
    advance(100ms);
    state->expandPanel();
    advance(300ms);
    EXPECT_EQ(panel->frame().width(), 441);
}

TEST_F(RailWindowControllerTest, EdgeChangesAndGrowthApplyAtOnce)
{
    start();
    FakeRailPanel *panel = panelOn(QStringLiteral("A"));
    state->setPomodoroAlertVisible(true);
    advance(0ms);
    EXPECT_EQ(panel->frame().width(), 430) << "growing is never delayed";

    // A new edge while collapsed: the new, narrower frame at once.
    state->setPomodoroAlertVisible(false);
    state->setRailEdge(RailEdge::left);
    advance(0ms);
    EXPECT_EQ(panel->frame(), QRectF(0, 104.5, 18, 716));

    state->setRailEdge(RailEdge::top);
    advance(0ms);
    EXPECT_EQ(panel->frame(), QRectF(299.5, 882, 841, 18));
    EXPECT_TRUE(panel->ignoresMouse);
    state->setClipboardPulseActive(true);
    advance(0ms);
    EXPECT_FALSE(panel->ignoresMouse);
    // Narrowing at the top edge is never delayed either.
    state->setClipboardPulseActive(false);
    advance(0ms);
    EXPECT_EQ(panel->frame().height(), 18);
}

TEST_F(RailWindowControllerTest, RequestsOfOneTurnMakeOneUpdate)
{
    start();
    FakeRailPanel *panel = panelOn(QStringLiteral("A"));
    const int before = panel->frameChanges;
    state->setClipboardPulseActive(true);
    state->setPomodoroAlertVisible(true);
    state->setRailSize(RailSize::large);
    EXPECT_TRUE(shell->windows().hasPendingFrameUpdate());
    advance(0ms);
    EXPECT_EQ(panel->frameChanges, before + 1);
    EXPECT_DOUBLE_EQ(panel->frame().width(), 537.5);
    EXPECT_EQ(panel->minimum, QSizeF(22.5, 22.5));
}

TEST_F(RailWindowControllerTest, RemovedDisplayTakesItsPendingShrinkAlong)
{
    state->setRailDisplayMode(RailDisplayMode::allDisplays);
    start();
    FakeRailPanel *onA = panelOn(QStringLiteral("A"));
    FakeRailPanel *onB = panelOn(QStringLiteral("B"));
    pointAt(1300, 450);
    state->expandPanel();
    advance(0ms);
    state->hideToEdge();
    advance(0ms);
    ASSERT_TRUE(shell->windows().hasPendingShrink(QStringLiteral("B")));

    const int bChanges = onB->frameChanges;
    unplugTo({displayA});
    EXPECT_TRUE(onB->closed);
    EXPECT_FALSE(shell->windows().hasPendingShrink(QStringLiteral("B")));
    EXPECT_EQ(panelOn(QStringLiteral("A")), onA);
    advance(500ms);
    EXPECT_EQ(onB->frameChanges, bChanges);
    EXPECT_EQ(onA->frame().width(), 18);
}

} // namespace
