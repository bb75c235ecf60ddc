#pragma once

#include "base/Clock.h"

// The real clock: wall time from the system, deferred work on Qt timers of
// the main thread's event loop.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    ScheduledWork after(std::chrono::milliseconds delay, std::function<void()> work) override;
    ScheduledWork every(std::chrono::milliseconds interval, std::function<void()> work) override;
};
