// The event-loop watchdog notes how late its ticks fire: a loop left free
// shows no stall, one blocked for 150 ms shows it as one late tick.
#include "Slowdown.h"
#include "testhook/EventLoopWatchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

void spin(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(EventLoopWatchdogTest, ABlockedLoopShowsAsOneLateTick)
{
    EventLoopWatchdog watchdog;
    EXPECT_EQ(watchdog.figures().ticks, 0);
    watchdog.start();
    spin(scaledMs(200));
    const EventLoopWatchdog::Figures free = watchdog.figures();
    EXPECT_GE(free.ticks, 5);

    watchdog.reset();
    spin(50);
    QThread::msleep(150); // the loop waits, as on a file or a bus
    spin(50);
    const EventLoopWatchdog::Figures blocked = watchdog.figures();
    EXPECT_GE(blocked.maxMs, 130.0);
    EXPECT_GE(blocked.overStall, 1);
    EXPECT_LE(blocked.p50Ms, blocked.p99Ms);
    EXPECT_LE(blocked.p99Ms, blocked.maxMs);

    watchdog.reset();
    EXPECT_EQ(watchdog.figures().ticks, 0);
    watchdog.stop();
    EXPECT_FALSE(watchdog.isRunning());
}

} // namespace
