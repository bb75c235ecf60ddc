// The start-up's font warm-up: the work it is handed runs on its worker,
// and finishing returns only once that work is done, so what the interface
// thread builds next finds the faces registered.
#include "platform/linux/FontconfigWarmUp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(FontconfigWarmUpTest, FinishingWaitsForTheHandedWorkOnTheWorker)
{
    std::atomic<bool> done = false;
    std::thread::id worker;
    FontconfigWarmUp warmUp;
    warmUp.then([&] {
        // Slow enough that a finish that did not wait would be caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        worker = std::this_thread::get_id();
        done = true;
    });
    warmUp.finish();
    EXPECT_TRUE(done);
    EXPECT_NE(worker, std::this_thread::get_id());
    warmUp.finish();
}

TEST(FontconfigWarmUpTest, FinishesWithoutWorkAndDropsWorkHandedAfterwards)
{
    bool ran = false;
    {
        FontconfigWarmUp warmUp;
        warmUp.finish();
        warmUp.then([&] { ran = true; });
        warmUp.finish();
    }
    EXPECT_FALSE(ran);
    // Ending without finishing waits for the worker as well.
    { FontconfigWarmUp unfinished; }
}

} // namespace
