#pragma once

#include "base/ScheduledWork.h"

#include <functional>

class Clock;

// Runs the hover update once after a delay, however many requests arrive
// meanwhile: the first request of a burst decides when it runs.
class RailHoverUpdateScheduler
{
public:
    RailHoverUpdateScheduler(Clock &clock, std::function<void()> update);

    void request(double afterSeconds);
    // Drops the pending update, if any.
    void cancel() { m_timer.cancel(); }
    bool isPending() const { return m_timer.isPending(); }

private:
    Clock &m_clock;
    std::function<void()> m_update;
    ScheduledWork m_timer;
};
