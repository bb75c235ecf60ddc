#include "app/RailPanelGeometry.h"
#include "core/RailLayout.h"
#include "platform/DesktopCoordinates.h"

#include <gtest/gtest.h>

namespace {

// A 1440 x 900 display whose work area leaves 25 points for a top bar.
const QRectF visible(0, 25, 1440, 875);

struct Flags
{
    bool calendar = false, prayer = false, reminder = false, focus = false, pulse = false;
};

RailChromeState chrome(RailEdge edge, bool expanded, Flags flags = {}, int modules = 11, bool button = true)
{
    RailChromeState state;
    state.edge = edge;
    state.isExpanded = expanded;
    state.isDockRevealed = expanded;
    state.visibleModuleCount = modules;
    state.showsMinimizeAllAppsButton = button;
    state.calendarAlert = flags.calendar;
    state.prayerAlert = flags.prayer;
    state.reminderAlert = flags.reminder;
    state.pomodoroAlertVisible = flags.focus;
    state.clipboardPulseActive = flags.pulse;
    return state;
}

class RailPanelGeometryTest : public testing::Test
{
protected:
    void SetUp() override { RailLayout::setScaleFactor(1.0); }
    void TearDown() override { RailLayout::resetScaleFactor(); }
};

TEST_F(RailPanelGeometryTest, SideFramesFollowTheAlertFlags)
{
    const struct
    {
        const char *name;
        bool expanded;
        Flags flags;
        QRectF frame;
    } cases[] = {
        {"collapsed", false, {}, QRectF(1422, 104.5, 18, 716)},
        {"expanded", true, {}, QRectF(999, 104.5, 441, 716)},
        {"collapsed, reminder", false, {.reminder = true}, QRectF(1010, 104.5, 430, 716)},
        {"expanded, reminder", true, {.reminder = true}, QRectF(645, 104.5, 795, 716)},
        {"expanded, prayer", true, {.prayer = true}, QRectF(645, 104.5, 795, 716)},
        {"collapsed, calendar", false, {.calendar = true}, QRectF(1010, 104.5, 430, 716)},
        {"expanded, calendar", true, {.calendar = true}, QRectF(999, 104.5, 441, 716)},
        {"collapsed, focus", false, {.focus = true}, QRectF(1010, 104.5, 430, 716)},
        {"expanded, focus", true, {.focus = true}, QRectF(999, 104.5, 441, 716)},
        {"collapsed, pulse", false, {.pulse = true}, QRectF(1324, 104.5, 116, 716)},
        {"expanded, pulse", true, {.pulse = true}, QRectF(999, 104.5, 441, 716)},
        {"collapsed, pulse and focus", false, {.focus = true, .pulse = true}, QRectF(1010, 104.5, 430, 716)},
    };
    for (const auto &c : cases) {
        const RailChromeState state = chrome(RailEdge::right, c.expanded, c.flags);
        EXPECT_EQ(RailPanelGeometry::windowFrame(state, visible), c.frame) << c.name;
        EXPECT_FALSE(state.shouldIgnoreMouseEvents()) << c.name;
    }
}

TEST_F(RailPanelGeometryTest, SidePositionsAlongTheEdge)
{
    RailChromeState state = chrome(RailEdge::left, false);
    state.verticalPosition = RailVerticalPosition::top;
    EXPECT_EQ(RailPanelGeometry::windowFrame(state, visible), QRectF(0, 184, 18, 716));
    state.verticalPosition = RailVerticalPosition::bottom;
    EXPECT_EQ(RailPanelGeometry::windowFrame(state, visible), QRectF(0, 25, 18, 716));
    state.verticalPosition = RailVerticalPosition::center;
    EXPECT_EQ(RailPanelGeometry::windowFrame(state, visible), QRectF(0, 104.5, 18, 716));

    // A short work area clips the height to leave 36 above and below.
    const QRectF shortArea(0, 0, 1280, 600);
    EXPECT_EQ(RailPanelGeometry::windowFrame(state, shortArea), QRectF(0, 36, 18, 528));
}

TEST_F(RailPanelGeometryTest, TopFramesFollowTheAlertFlags)
{
    const struct
    {
        const char *name;
        bool expanded;
        Flags flags;
        int modules;
        bool button;
        QSizeF size;
        bool passThrough;
    } cases[] = {
        {"collapsed", false, {}, 11, true, QSizeF(841, 18), true},
        {"collapsed, few modules", false, {}, 1, false, QSizeF(350, 18), true},
        {"collapsed, pulse", false, {.pulse = true}, 11, true, QSizeF(841, 112), false},
        {"collapsed, pulse, few modules", false, {.pulse = true}, 1, false, QSizeF(350, 112), false},
        {"collapsed, focus", false, {.focus = true}, 1, false, QSizeF(380, 112), false},
        {"collapsed, calendar", false, {.calendar = true}, 11, true, QSizeF(841, 112), false},
        {"expanded", true, {}, 11, true, QSizeF(841 + 32, 610), false},
        {"expanded, few modules", true, {}, 1, false, QSizeF(350, 610), false},
        {"expanded, prayer", true, {.prayer = true}, 1, false, QSizeF(694, 610), false},
        {"expanded, reminder", true, {.reminder = true}, 1, false, QSizeF(694, 610), false},
        {"expanded, calendar", true, {.calendar = true}, 1, false, QSizeF(680, 610), false},
        {"expanded, focus", true, {.focus = true}, 1, false, QSizeF(680, 610), false},
    };
    for (const auto &c : cases) {
        const RailChromeState state = chrome(RailEdge::top, c.expanded, c.flags, c.modules, c.button);
        const QRectF frame = RailPanelGeometry::windowFrame(state, visible);
        EXPECT_EQ(frame.size(), c.size) << c.name;
        // Centred under the top of the work area.
        EXPECT_DOUBLE_EQ(frame.x(), 720 - c.size.width() / 2) << c.name;
        EXPECT_DOUBLE_EQ(frame.y() + frame.height(), 900) << c.name;
        EXPECT_EQ(state.shouldIgnoreMouseEvents(), c.passThrough) << c.name;
    }
    // Narrow work areas clip the width by 72 and the expanded height by 36.
    EXPECT_EQ(RailPanelGeometry::windowSize(chrome(RailEdge::top, true), QRectF(0, 0, 800, 500)), QSizeF(728, 464));
}

TEST_F(RailPanelGeometryTest, LargeRailScalesItsOwnLengthsOnly)
{
    RailLayout::setScaleFactor(1.25);
    const QRectF fullHd(0, 0, 1920, 1080);
    const QRectF side = RailPanelGeometry::windowFrame(chrome(RailEdge::right, false), fullHd);
    EXPECT_DOUBLE_EQ(side.width(), 22.5);
    EXPECT_DOUBLE_EQ(side.height(), 851.5);
    // Wherever the visible height exceeds 922 the panel is 850 high or more.
    EXPECT_GE(RailPanelGeometry::windowSize(chrome(RailEdge::left, false, {}, 3, false), QRectF(0, 0, 1920, 923)).height(), 850);

    EXPECT_DOUBLE_EQ(RailPanelGeometry::windowSize(chrome(RailEdge::right, true, {.prayer = true}), fullHd).width(),
                     (441 + 354) * 1.25);
    EXPECT_DOUBLE_EQ(RailPanelGeometry::windowSize(chrome(RailEdge::right, false, {.pulse = true}), fullHd).width(), 145);
    EXPECT_EQ(RailPanelGeometry::windowSize(chrome(RailEdge::top, false), fullHd), QSizeF(861, 22.5));
    EXPECT_EQ(RailPanelGeometry::windowSize(chrome(RailEdge::top, false, {.pulse = true}), fullHd), QSizeF(861, 140));
    // Expanded, the strip's row keeps the rail's side insets of 16·s.
    EXPECT_EQ(RailPanelGeometry::windowSize(chrome(RailEdge::top, true), fullHd), QSizeF(861 + 40, 610 * 1.25));
    // The notification card itself keeps its size: 332 + 318·s + 12 + 32·s.
    EXPECT_DOUBLE_EQ(RailPanelGeometry::topExpandedContentWidth(chrome(RailEdge::top, true, {.reminder = true})),
                     332 + 397.5 + 12 + 40);
}

TEST_F(RailPanelGeometryTest, HotZoneAndNearArea)
{
    const QRectF collapsed(1422, 104.5, 18, 716);
    RailChromeState state = chrome(RailEdge::right, false);
    EXPECT_EQ(RailPanelGeometry::hotZone(state, visible, collapsed), QRectF(1416, 396.5, 27, 132));
    state.verticalPosition = RailVerticalPosition::top;
    EXPECT_EQ(RailPanelGeometry::hotZone(state, visible, collapsed), QRectF(1416, 688.5, 27, 132));
    state.verticalPosition = RailVerticalPosition::bottom;
    EXPECT_EQ(RailPanelGeometry::hotZone(state, visible, collapsed), QRectF(1416, 104.5, 27, 132));
    state.edge = RailEdge::left;
    EXPECT_EQ(RailPanelGeometry::hotZone(state, visible, QRectF(0, 104.5, 18, 716)), QRectF(-3, 104.5, 27, 132));

    const RailChromeState top = chrome(RailEdge::top, false);
    EXPECT_EQ(RailPanelGeometry::hotZone(top, visible, QRectF(299.5, 882, 841, 18)), QRectF(654, 876, 132, 27));
    // 24 at the large size as well.
    RailLayout::setScaleFactor(1.25);
    EXPECT_EQ(RailPanelGeometry::hotZone(top, visible, QRectF(299.5, 877.5, 841, 22.5)).height(), 27);

    EXPECT_EQ(RailPanelGeometry::nearArea(chrome(RailEdge::right, true), QRectF(999, 104.5, 441, 716)),
              QRectF(977, 84.5, 485, 756));
    EXPECT_EQ(RailPanelGeometry::nearArea(chrome(RailEdge::right, false), collapsed), QRectF(1406, 84.5, 50, 756));
}

TEST(DesktopCoordinatesTest, FlipsAroundThePrimaryScreen)
{
    const DesktopCoordinates desktop(QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(desktop.toQt(QRectF(1422, 104.5, 18, 716)), QRectF(1422, 259.5, 18, 716));
    EXPECT_EQ(desktop.fromQt(desktop.toQt(QRectF(3, 4, 5, 6))), QRectF(3, 4, 5, 6));
    EXPECT_EQ(desktop.fromQt(QPointF(10, 0)), QPointF(10, 1080));
    // A second display above and left of the primary one.
    const DesktopCoordinates offset(QRectF(1280, 300, 1920, 1080));
    EXPECT_EQ(offset.fromQt(QRectF(0, 0, 1280, 1024)), QRectF(-1280, 356, 1280, 1024));
    EXPECT_EQ(offset.toQt(QPointF(-1280, 356)), QPointF(0, 1024));
}

} // namespace
