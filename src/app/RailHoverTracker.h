#pragma once

#include "RailHoverUpdateScheduler.h"

#include <functional>
#include <memory>

class PointerMonitor;

// Asks for a hover update whenever the pointer may have moved: the desktop's
// pointer monitor reports activity in every application, an event filter
// the pointer events of this one. Only where the desktop grants no monitor
// does the tracker poll, every 0.06 s. With the pointer still and a monitor
// granted, nothing here wakes the process.
class RailHoverTracker
{
public:
    // interval: the delay of each update request, read at every request.
    // globalMonitor may be null: the tracker then polls.
    RailHoverTracker(Clock &clock, PointerMonitor *globalMonitor, std::function<double()> interval,
                     std::function<void()> update);
    ~RailHoverTracker();
    RailHoverTracker(const RailHoverTracker &) = delete;
    RailHoverTracker &operator=(const RailHoverTracker &) = delete;

    void start();
    void stop();
    // Does nothing before start() and after stop().
    void requestUpdate();

    bool isStarted() const { return m_isStarted; }
    bool isUpdatePending() const { return m_scheduler.isPending(); }
    bool isPolling() const { return m_fallbackTimer.isPending(); }

private:
    class LocalMonitor;
    void globalActivity();
    void runUpdate();

    Clock &m_clock;
    PointerMonitor *m_globalMonitor;
    std::function<double()> m_interval;
    std::function<void()> m_update;
    RailHoverUpdateScheduler m_scheduler;
    std::unique_ptr<LocalMonitor> m_localMonitor;
    bool m_globalMonitorStarted = false;
    ScheduledWork m_fallbackTimer;
    bool m_isStarted = false;
};
