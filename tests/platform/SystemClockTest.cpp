/*
 * Checks on the real clock that scheduled work lives as long as its handle: dropping, replacing or
 * cancelling the handle stops it. The callbacks change locals by reference and run while the waits
 * process events.
 */
#include "Slowdown.h"
#include "platform/linux/SystemClock.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SystemClockTest, WorkRunsUntilItsHandleGoes)
{
    SystemClock clock;
    int once = 0;
    int repeated = 0;
    int cancelled = 0;
    ScheduledWork single = clock.after(5ms, [&] { ++once; });
    ScheduledWork periodic = clock.every(5ms, [&] { ++repeated; });
    {
        ScheduledWork dropped = clock.after(5ms, [&] { ++cancelled; });
    }
    ScheduledWork replaced = clock.after(5ms, [&] { ++cancelled; });
    // Assigning ends the 5 ms work, and the new hour-long one cannot come due within the test.
    replaced = clock.after(1h, [&] { ++cancelled; });

    ASSERT_TRUE(QTest::qWaitFor([&] { return repeated >= 3; }, scaledMs(5000)));
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single.isPending());
    EXPECT_TRUE(periodic.isPending());
    periodic.cancel();
    const int stoppedAt = repeated;
    QTest::qWait(30);
    EXPECT_EQ(repeated, stoppedAt);
    EXPECT_EQ(cancelled, 0);
}

TEST(SystemClockTest, WorkMayReplaceItsOwnHandle)
{
    SystemClock clock;
    int runs = 0;
    ScheduledWork handle;
    handle = clock.after(1ms, [&] {
        ++runs;
        // Drops the old handle while its own callback is still running.
        handle = clock.after(1ms, [&] { ++runs; });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, scaledMs(5000)));
}

} // namespace
