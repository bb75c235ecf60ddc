// A rail panel on a real X server without a compositor: the cut that keeps
// its translucent corners from showing black is taken from a drawing of the
// content only when its widgets move, so a repaint draws the content once
// and a move once more for the cut. (The offscreen platform keeps its
// windows without alpha; only a real server shows this.)
#include "BoundingBox.h"
#include "FakePanelWindowSystem.h"
#include "FakeScreens.h"
#include "Slowdown.h"
#include "app/TovikRailPanel.h"
#include "platform/linux/X11PanelWindowSystem.h"
#include "rail/WindowCut.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QPainterPath>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A rounded tile that counts how often it is drawn, on screen and for the
// window's cut.
class CountedTile final : public QWidget
{
public:
    using QWidget::QWidget;

    int paints = 0;
    int paintsForTheCut = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++(WindowCut::isBeingTaken() ? paintsForTheCut : paints);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 8, 8);
        painter.fillPath(shape, QColor(240, 240, 240, 200));
    }
};

TEST(TovikRailPanelRepaintX11Test, ARepaintDrawsTheContentOnceAndAMoveHasTheCutFollow)
{
    FakeScreens screens;
    FakePanelWindowSystem windowSystem;
    windowSystem.setBlendsTranslucency(false);
    auto *content = new QWidget;
    auto *tile = new CountedTile(content);
    tile->setGeometry(10, 100, 60, 90);
    TovikRailPanel panel(screens, windowSystem, content, QRectF(1300, 100, 140, 400));
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, scaledMs(5000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boundingBox(panel.visibleRegion().value_or(QList<QRect>())) ==
                                              QRect(14, 104, 52, 82); },
                                scaledMs(5000)));
    QTest::qWait(50);

    const int changes = windowSystem.visibleRegionChanges;
    tile->paints = 0;
    tile->paintsForTheCut = 0;
    tile->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->paints == 1; }, scaledMs(5000)));
    QTest::qWait(50);
    EXPECT_EQ(tile->paints, 1);
    EXPECT_EQ(tile->paintsForTheCut, 0);
    EXPECT_EQ(windowSystem.visibleRegionChanges, changes);

    tile->paints = 0;
    tile->move(40, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boundingBox(panel.visibleRegion().value_or(QList<QRect>())) ==
                                              QRect(44, 304, 52, 82); },
                                scaledMs(5000)));
    QTest::qWait(50);
    EXPECT_EQ(tile->paints, 1);
    EXPECT_EQ(tile->paintsForTheCut, 1);
    EXPECT_EQ(windowSystem.visibleRegionChanges, changes + 1);
    EXPECT_EQ(windowSystem.visibleRegion.value(panel.winId()), panel.visibleRegion());
}

TEST(TovikRailPanelRepaintX11Test, AsTheCutFollowsAMoveTheContentShowsWholeAtItsNewPlace)
{
    FakeScreens screens;
    X11PanelWindowSystem windowSystem;
    // The test's server runs no compositor: the window is cut for real.
    ASSERT_FALSE(windowSystem.blendsTranslucency());
    auto *content = new QWidget;
    auto *tile = new CountedTile(content);
    tile->setGeometry(10, 100, 60, 90);
    TovikRailPanel panel(screens, windowSystem, content, QRectF(1300, 100, 140, 400));
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Where the window has drawn nothing it is black: nothing blends it.
    const auto drawnAt = [&](QPoint at) {
        return qGray(panel.screen()->grabWindow(panel.winId()).toImage().pixel(at)) > 60;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnAt(QPoint(40, 145)); }, 5000));

    tile->move(40, 300);
    // The cut follows at the next turn of the event loop: taken here with
    // nothing else run first, the server shows what the user sees then.
    QCoreApplication::sendPostedEvents(&panel, QEvent::MetaCall);
    ASSERT_EQ(boundingBox(panel.visibleRegion().value_or(QList<QRect>())), QRect(44, 304, 52, 82));
    EXPECT_TRUE(drawnAt(QPoint(70, 345)));
    EXPECT_TRUE(drawnAt(QPoint(50, 310)));
    EXPECT_TRUE(drawnAt(QPoint(90, 380)));
}

} // namespace
