#include "RailHoverTracker.h"

#include "platform/Clock.h"

using namespace std::chrono_literals;

RailHoverTracker::RailHoverTracker(Clock &clock, std::function<double()> interval, std::function<void()> update)
    : m_clock(clock)
    , m_interval(std::move(interval))
    , m_scheduler(clock, std::move(update))
{
}

RailHoverTracker::~RailHoverTracker()
{
    stop();
}

void RailHoverTracker::start()
{
    if (m_isStarted)
        return;
    m_isStarted = true;
    m_fallbackTimer = m_clock.every(60ms, [this] { requestUpdate(); });
    requestUpdate();
}

void RailHoverTracker::stop()
{
    m_isStarted = false;
    m_fallbackTimer.cancel();
    m_scheduler.cancel();
}

void RailHoverTracker::requestUpdate()
{
    if (m_isStarted)
        m_scheduler.request(m_interval());
}
