#include "RailHoverTracker.h"

#include "base/Clock.h"
#include "platform/PointerMonitor.h"

#include <QCoreApplication>
#include <QEvent>

using namespace std::chrono_literals;

// The pointer events of this application's own windows.
class RailHoverTracker::LocalMonitor final : public QObject
{
public:
    explicit LocalMonitor(RailHoverTracker &tracker) : m_tracker(tracker)
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            m_tracker.requestUpdate();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    RailHoverTracker &m_tracker;
};

RailHoverTracker::RailHoverTracker(Clock &clock, PointerMonitor *globalMonitor, std::function<double()> interval,
                                   std::function<void()> update)
    : m_clock(clock)
    , m_globalMonitor(globalMonitor)
    , m_interval(std::move(interval))
    , m_update(std::move(update))
    , m_scheduler(clock, [this] { runUpdate(); })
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
    m_localMonitor = std::make_unique<LocalMonitor>(*this);
    if (m_globalMonitor && m_globalMonitor->start()) {
        m_globalMonitorStarted = true;
        if (m_globalMonitor->looksItself()) {
            // The monitor has coalesced already: waiting another interval
            // would only make the rail slower to answer.
            QObject::connect(m_globalMonitor, &PointerMonitor::pointerLooked, m_localMonitor.get(),
                             [this] { m_update(); });
        } else {
            QObject::connect(m_globalMonitor, &PointerMonitor::pointerActivity, m_localMonitor.get(),
                             [this] { globalActivity(); });
        }
    } else {
        m_fallbackTimer = m_clock.every(60ms, [this] { requestUpdate(); });
    }
    requestUpdate();
}

void RailHoverTracker::stop()
{
    m_isStarted = false;
    // Gone with the local monitor: its filter and the global connection.
    m_localMonitor.reset();
    if (m_globalMonitorStarted) {
        m_globalMonitorStarted = false;
        m_globalMonitor->stop();
    }
    m_fallbackTimer.cancel();
    m_scheduler.cancel();
}

void RailHoverTracker::requestUpdate()
{
    if (m_isStarted)
        m_scheduler.request(m_interval());
}

void RailHoverTracker::globalActivity()
{
    requestUpdate();
    // Until the update has looked at the pointer, more activity would only
    // ask again for the same update: the monitor may as well sleep.
    if (m_scheduler.isPending())
        m_globalMonitor->pause();
}

void RailHoverTracker::runUpdate()
{
    m_update();
    if (!m_globalMonitorStarted || m_globalMonitor->looksItself())
        return;
    // Still moving: the next look comes on the timer and the monitor sleeps
    // on, so a pointer in motion wakes the process once per look, not twice.
    if (m_globalMonitor->takeMissedActivity())
        requestUpdate();
    else
        m_globalMonitor->resume();
}
