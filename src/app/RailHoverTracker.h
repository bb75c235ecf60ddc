#pragma once

#include "RailHoverUpdateScheduler.h"

#include <functional>

// Asks for a hover update whenever the pointer may have moved. X11 offers
// no pointer monitor across applications without grabbing the pointer, so
// the tracker polls every 0.06 s; the panels' own enter and leave events
// call requestUpdate() as well.
class RailHoverTracker
{
public:
    // interval: the delay of each update request, read at every request.
    RailHoverTracker(Clock &clock, std::function<double()> interval, std::function<void()> update);
    ~RailHoverTracker();

    void start();
    void stop();
    // Does nothing before start() and after stop().
    void requestUpdate();

    bool isStarted() const { return m_isStarted; }
    bool isUpdatePending() const { return m_scheduler.isPending(); }

private:
    Clock &m_clock;
    std::function<double()> m_interval;
    RailHoverUpdateScheduler m_scheduler;
    ScheduledWork m_fallbackTimer;
    bool m_isStarted = false;
};
