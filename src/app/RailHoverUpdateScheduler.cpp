#include "RailHoverUpdateScheduler.h"

#include "base/Clock.h"

RailHoverUpdateScheduler::RailHoverUpdateScheduler(Clock &clock, std::function<void()> update)
    : m_clock(clock)
    , m_update(std::move(update))
{
}

void RailHoverUpdateScheduler::request(double afterSeconds)
{
    if (m_timer.isPending())
        return;
    m_timer = m_clock.after(std::chrono::milliseconds(qint64(afterSeconds * 1000)), [this] {
        m_timer = ScheduledWork();
        m_update();
    });
}
