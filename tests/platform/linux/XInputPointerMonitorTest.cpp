#include "platform/linux/XInputPointerMonitor.h"

#include "WaitFor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Moves the X server's pointer as a device would, through XTest.
class FakePointer
{
public:
    FakePointer() : m_xcb(xcb_connect(nullptr, nullptr)) {}
    ~FakePointer() { xcb_disconnect(m_xcb); }

    void moveTo(int x, int y)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_xcb)).data->root;
        xcb_test_fake_input(m_xcb, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(x), int16_t(y), 0);
        sync();
    }

    void click()
    {
        xcb_test_fake_input(m_xcb, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_xcb, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

private:
    // A round trip: the server has done what was asked when it answers.
    void sync() { std::free(xcb_get_input_focus_reply(m_xcb, xcb_get_input_focus(m_xcb), nullptr)); }

    xcb_connection_t *m_xcb;
};

// A monitor watching the whole X screen with a strip at its right edge as
// the only place where looks matter.
class XInputPointerMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server";
        pointer.moveTo(10, 10);
        monitor.setPixelMapping([](const QRectF &rect) { return std::optional<QRect>(rect.toAlignedRect()); });
        ASSERT_TRUE(monitor.start());
        PointerMonitor::LookInterest interest;
        interest.everywhere = false;
        interest.areas = {QRectF(1800, 0, 120, 1080)};
        interest.displays = {QRectF(0, 0, 1920, 1080)};
        monitor.setLookInterest(interest);
        QObject::connect(&monitor, &PointerMonitor::pointerLooked,
                         [this] { reported.append(monitor.pointerPosition().value_or(QPoint(-1, -1))); });
        QObject::connect(&monitor, &PointerMonitor::pointerActivity, [this] { ++activity; });
    }

    // The pointer moves on for a while, one step every 10 ms.
    void moveAlong(QPoint from, QPoint step, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            pointer.moveTo(from.x() + i * step.x(), from.y() + i * step.y());
            std::this_thread::sleep_for(10ms);
            QCoreApplication::processEvents();
        }
    }

    // Reports that come within a bound, once they have stopped coming.
    void settle() { waitFor([] { return false; }, 300); }

    FakePointer pointer;
    XInputPointerMonitor monitor;
    QList<QPoint> reported;
    int activity = 0;
};

TEST_F(XInputPointerMonitorTest, MotionFarAwayIsReportedOnlyOnceAtRest)
{
    // The first look of all tells the display; then motion is quiet until
    // the look that finds the pointer where the one before did.
    moveAlong({100, 100}, {0, 0}, 1);
    ASSERT_TRUE(waitFor([&] { return !reported.isEmpty(); }, 2000));
    settle();
    reported.clear();

    moveAlong({200, 300}, {7, 3}, 40);
    EXPECT_TRUE(reported.isEmpty()) << reported.size() << " looks reported while moving far away";
    ASSERT_TRUE(waitFor([&] { return !reported.isEmpty(); }, 2000));
    settle();
    EXPECT_EQ(reported, QList<QPoint>{QPoint(200 + 39 * 7, 300 + 39 * 3)});
    EXPECT_EQ(activity, 0);
}

TEST_F(XInputPointerMonitorTest, LookOnAnotherDisplayIsReportedOnce)
{
    PointerMonitor::LookInterest interest;
    interest.everywhere = false;
    interest.areas = {QRectF(1800, 0, 120, 1080)};
    interest.displays = {QRectF(0, 0, 960, 1080), QRectF(960, 0, 960, 1080)};
    monitor.setLookInterest(interest);
    moveAlong({100, 100}, {0, 0}, 1);
    ASSERT_TRUE(waitFor([&] { return !reported.isEmpty(); }, 2000));
    settle();
    reported.clear();

    // Across to the right-hand display and on along it, far from the strip.
    moveAlong({800, 600}, {10, 0}, 60);
    ASSERT_TRUE(waitFor([&] { return reported.size() >= 2; }, 2000));
    settle();
    ASSERT_EQ(reported.size(), 2);
    EXPECT_GE(reported.first().x(), 960);
    EXPECT_LT(reported.first().x(), 1390) << "reported at rest only";
    EXPECT_EQ(reported.last(), QPoint(1390, 600));
}

TEST_F(XInputPointerMonitorTest, MotionIntoTheAreasThatMatterIsReportedAtEveryLook)
{
    moveAlong({100, 100}, {0, 0}, 1);
    ASSERT_TRUE(waitFor([&] { return !reported.isEmpty(); }, 2000));
    settle();
    reported.clear();

    // Far away first, then on into the strip, still moving.
    moveAlong({1500, 500}, {10, 0}, 30);
    moveAlong({1800, 500}, {1, 2}, 30);
    const QList<QPoint> whileMoving = reported;
    ASSERT_FALSE(whileMoving.isEmpty());
    for (const QPoint &at : whileMoving)
        EXPECT_GE(at.x(), 1800) << "a look far away was reported";
    // At rest: one more report, then nothing.
    ASSERT_TRUE(waitFor([&] { return reported.size() > whileMoving.size(); }, 2000));
    settle();
    EXPECT_EQ(reported.last(), QPoint(1829, 558));
}

TEST_F(XInputPointerMonitorTest, ClickIsReportedAndTheMonitorStopsAtOnce)
{
    moveAlong({100, 100}, {0, 0}, 1);
    ASSERT_TRUE(waitFor([&] { return !reported.isEmpty(); }, 2000));
    settle();
    reported.clear();

    pointer.click();
    ASSERT_TRUE(waitFor([&] { return !reported.isEmpty(); }, 2000));
    EXPECT_EQ(reported.first(), QPoint(100, 100));

    // Stopped while the pointer moves: the watcher ends without waiting for
    // its next look, and nothing it looked at before arrives afterwards.
    moveAlong({300, 300}, {5, 0}, 3);
    monitor.stop();
    reported.clear();
    settle();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(monitor.pointerPosition(), std::nullopt);
}

} // namespace
