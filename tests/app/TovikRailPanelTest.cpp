// What a rail panel shows of itself where the desktop cannot blend
// translucent windows, on the offscreen platform with a recording window
// system; the X11 test checks the same on a real X server.
#include "BoundingBox.h"
#include "FakePanelWindowSystem.h"
#include "FakeScreens.h"
#include "Slowdown.h"
#include "WaitFor.h"
#include "FakeClock.h"
#include "app/PaintedRegion.h"
#include "app/TovikRailPanel.h"
#include "rail/EdgeNotificationRings.h"
#include "rail/WindowCut.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool covers(const QList<QRect> &rectangles, QPoint point)
{
    for (const QRect &r : rectangles) {
        if (r.contains(point))
            return true;
    }
    return false;
}

// A rounded tile on a faint halo, as the rail's glass shapes are drawn.
class Tile final : public QWidget
{
public:
    using QWidget::QWidget;

    // How often the window's cut was taken from a drawing of this tile.
    int drawnForTheCut = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (WindowCut::isBeingTaken())
            ++drawnForTheCut;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(0, 0, 0, 40));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 8, 8);
        painter.fillPath(shape, QColor(240, 240, 240, 200));
    }
};

TEST(PaintedRegionTest, KeepsThePixelsAtLeastHalfOpaqueInBands)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    EXPECT_TRUE(PaintedRegion::rectangles(image).isEmpty());

    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // A shadow below half opacity, then two shapes side by side.
        painter.fillRect(image.rect(), QColor(0, 0, 0, 127));
        painter.fillRect(QRect(2, 10, 10, 20), QColor(255, 255, 255, 128));
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(20, 5, 30, 30), 8, 8);
        painter.fillPath(rounded, Qt::white);
    }
    const QList<QRect> painted = PaintedRegion::rectangles(image);
    EXPECT_EQ(boundingBox(painted), QRect(2, 5, 48, 30));
    EXPECT_TRUE(covers(painted, QPoint(2, 10)));
    EXPECT_TRUE(covers(painted, QPoint(35, 20)));
    EXPECT_FALSE(covers(painted, QPoint(20, 5))) << "the rounded corner";
    EXPECT_FALSE(covers(painted, QPoint(15, 20))) << "the shadow between the shapes";
    // The straight middle rows of both shapes make one band of two.
    const auto band =
        std::find_if(painted.begin(), painted.end(), [](const QRect &r) { return r.x() == 2 && r.height() > 1; });
    ASSERT_NE(band, painted.end());
    EXPECT_TRUE(painted.contains(QRect(20, band->y(), 30, band->height())));
    for (qsizetype i = 1; i < painted.size(); ++i) {
        const QRect &a = painted[i - 1];
        const QRect &b = painted[i];
        EXPECT_TRUE(a.y() < b.y() || (a.y() == b.y() && a.right() < b.left())) << "bands out of order at " << i;
    }

    const QImage opaque = QImage(8, 6, QImage::Format_RGB32);
    EXPECT_EQ(PaintedRegion::rectangles(opaque), QList<QRect>{QRect(0, 0, 8, 6)});
}

class TovikRailPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        content = new QWidget;
        tile = new Tile(content);
        tile->setGeometry(10, 100, 60, 90);
        panel = new TovikRailPanel(screens, windowSystem, content, QRectF(1300, 100, 140, 400));
    }
    void TearDown() override { delete panel; }

    quintptr window() const { return panel->winId(); }
    bool regionIs(const std::optional<QList<QRect>> &expected)
    {
        return waitFor(
            [&] {
                return windowSystem.visibleRegion.contains(window()) &&
                       windowSystem.visibleRegion.value(window()) == expected;
            },
            5000);
    }

    // Before the panel: the rings in it keep their frames on it until they go.
    FakeClock clock;
    FakeScreens screens;
    FakePanelWindowSystem windowSystem;
    QWidget *content = nullptr;
    Tile *tile = nullptr;
    TovikRailPanel *panel = nullptr;
};

TEST_F(TovikRailPanelTest, WithoutBlendingOnlyThePaintedShapesShowAndFollowTheLayout)
{
    windowSystem.setBlendsTranslucency(false);
    panel->orderFront();
    EXPECT_EQ(panel->geometry(), QRect(1300, 400, 140, 400));
    // Cut down before it is first shown.
    ASSERT_TRUE(windowSystem.visibleRegion.contains(window()));
    ASSERT_TRUE(waitFor([&] { return panel->visibleRegion() && !panel->visibleRegion()->isEmpty(); }, 5000));
    QList<QRect> shown = *windowSystem.visibleRegion.value(window());
    EXPECT_EQ(boundingBox(shown), QRect(14, 104, 52, 82));
    EXPECT_FALSE(covers(shown, QPoint(14, 104))) << "the rounded corner";

    // The content lays itself out anew: the cut follows.
    tile->move(40, 300);
    ASSERT_TRUE(waitFor([&] { return boundingBox(*panel->visibleRegion()) == QRect(44, 304, 52, 82); }, 5000));
    EXPECT_EQ(windowSystem.visibleRegion.value(window()), panel->visibleRegion());

    // Nothing painted: nothing shows, rather than the whole window.
    tile->hide();
    EXPECT_TRUE(regionIs(QList<QRect>{}));

    // A compositing manager starts: the whole window, real translucency.
    tile->show();
    windowSystem.setBlendsTranslucency(true);
    EXPECT_TRUE(regionIs(std::nullopt));
    // And while it runs, repaints leave the window whole.
    const int changes = windowSystem.visibleRegionChanges;
    tile->move(10, 100);
    tile->update();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(windowSystem.visibleRegionChanges, changes);
}

TEST_F(TovikRailPanelTest, RepaintsAndMovingRingsLeaveTheCutAsItIsAndOutOfIt)
{
    auto *rings = new EdgeNotificationRings(clock, false, content);
    rings->setTint(QColor(0x2f, 0x80, 0xed));
    rings->setGeometry(20, 250, 104, 92);
    rings->present(true);
    windowSystem.setBlendsTranslucency(false);
    panel->orderFront();
    ASSERT_TRUE(waitFor([&] { return panel->visibleRegion() && !panel->visibleRegion()->isEmpty(); }, 5000));
    const auto paint = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
    };
    paint();
    const int taken = tile->drawnForTheCut;
    const int changes = windowSystem.visibleRegionChanges;
    ASSERT_GE(taken, 1);

    // Two seconds of rings and repaints of the tile: the rings draw strokes
    // opaque enough to count as painted, yet the cut is never taken again
    // and holds the tile alone.
    bool ringsPainted = false;
    for (int frame = 0; frame < 60; ++frame) {
        clock.advance(std::chrono::milliseconds(33));
        tile->update();
        paint();
        ringsPainted = ringsPainted || !PaintedRegion::rectangles(rings->grab().toImage()).isEmpty();
    }
    EXPECT_TRUE(ringsPainted);
    EXPECT_EQ(tile->drawnForTheCut, taken);
    EXPECT_EQ(windowSystem.visibleRegionChanges, changes);
    EXPECT_EQ(boundingBox(*panel->visibleRegion()), QRect(14, 104, 52, 82));

    // A widget that moves, or content that says its shapes changed, has the
    // cut taken again, once for a burst.
    rings->move(30, 250);
    rings->move(40, 250);
    paint();
    EXPECT_EQ(tile->drawnForTheCut, taken + 1);
    WindowCut::changed(tile);
    WindowCut::changed(tile);
    paint();
    EXPECT_EQ(tile->drawnForTheCut, taken + 2);
    EXPECT_EQ(boundingBox(*panel->visibleRegion()), QRect(14, 104, 52, 82));
}

TEST_F(TovikRailPanelTest, WithBlendingTheWindowIsNeverCut)
{
    panel->orderFront();
    tile->move(30, 30);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(windowSystem.visibleRegion.contains(window()));
    EXPECT_FALSE(panel->visibleRegion());
    EXPECT_GE(windowSystem.configured.value(window()), 1);
}

// The panel's states go with it before its first map; the window manager
// is asked again once the window is on screen, not while it takes the window
// in hand, and again after each new showing.
TEST_F(TovikRailPanelTest, StatesAreAskedBeforeTheMapAndAgainOnceOnScreen)
{
    EXPECT_EQ(windowSystem.configured.value(window()), 1);
    panel->orderFront();
    EXPECT_EQ(windowSystem.configured.value(window()), 1) << "asked again while being mapped";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, scaledMs(5000)));
    QCoreApplication::processEvents();
    EXPECT_EQ(windowSystem.configured.value(window()), 2);
    panel->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(windowSystem.configured.value(window()), 2) << "a repaint is no new showing";

    panel->hide();
    panel->orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, scaledMs(5000)));
    QCoreApplication::processEvents();
    EXPECT_EQ(windowSystem.configured.value(window()), 3);
}

} // namespace
