#include "platform/linux/XInputPointerMonitor.h"

#include "WaitFor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST(XInputPointerMonitorTest, MotionWakesItAndWhilePausedIsSeenByLooking)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "needs an X server";
    XInputPointerMonitor monitor;
    ASSERT_TRUE(monitor.start());
    FakePointer pointer;
    int activity = 0;
    QObject::connect(&monitor, &PointerMonitor::pointerActivity, [&] { ++activity; });

    pointer.moveTo(100, 100);
    ASSERT_TRUE(waitFor([&] { return activity > 0; }));
    EXPECT_EQ(monitor.pointerPosition(), QPoint(100, 100));

    // Paused, nothing wakes it; a look that finds the pointer elsewhere
    // than the look before says it is still moving, one that finds it
    // where it was says it has stopped.
    monitor.pause();
    activity = 0;
    EXPECT_EQ(monitor.pointerPosition(), QPoint(100, 100));
    EXPECT_TRUE(monitor.takeMissedActivity()); // nothing to compare with yet
    pointer.moveTo(300, 200);
    EXPECT_EQ(monitor.pointerPosition(), QPoint(300, 200));
    EXPECT_TRUE(monitor.takeMissedActivity());
    EXPECT_EQ(monitor.pointerPosition(), QPoint(300, 200));
    EXPECT_FALSE(monitor.takeMissedActivity());
    // Without a look of the listener's own, the monitor looks itself.
    pointer.moveTo(310, 200);
    EXPECT_TRUE(monitor.takeMissedActivity());
    QCoreApplication::processEvents();
    EXPECT_EQ(activity, 0);

    // A click with the pointer still is activity too, seen by the next
    // look; the one after finds nothing more.
    EXPECT_EQ(monitor.pointerPosition(), QPoint(310, 200));
    EXPECT_FALSE(monitor.takeMissedActivity());
    pointer.click();
    EXPECT_EQ(monitor.pointerPosition(), QPoint(310, 200));
    EXPECT_TRUE(monitor.takeMissedActivity());
    EXPECT_EQ(monitor.pointerPosition(), QPoint(310, 200));
    EXPECT_FALSE(monitor.takeMissedActivity());
    QCoreApplication::processEvents();
    EXPECT_EQ(activity, 0);

    // Listening again, motion wakes it as before.
    monitor.resume();
    QCoreApplication::processEvents();
    activity = 0;
    pointer.moveTo(500, 400);
    EXPECT_TRUE(waitFor([&] { return activity > 0; }));
}

} // namespace
