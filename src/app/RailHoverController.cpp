#include "RailHoverController.h"

#include "RailChromeState.h"
#include "RailPanelGeometry.h"
#include "RailTargetScreens.h"
#include "RailWindowController.h"
#include "state/AppState.h"
#include "base/Clock.h"
#include "platform/DesktopCoordinates.h"
#include "platform/Screens.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

std::chrono::milliseconds milliseconds(double seconds)
{
    // Stored settings are finite but may be absurd; keep the conversion
    // defined (a hold of 30 years is as good as one of longer).
    if (!std::isfinite(seconds))
        seconds = 0;
    return std::chrono::milliseconds(qint64(std::clamp(seconds, 0.0, 1e9) * 1000));
}

} // namespace

RailHoverController::RailHoverController(AppState &state, Clock &clock, PointerMonitor *pointerMonitor,
                                         Screens &screens, RailWindowController &windows)
    : m_state(state)
    , m_clock(clock)
    , m_pointerMonitor(pointerMonitor)
    , m_screens(screens)
    , m_windows(windows)
{
}

RailHoverController::~RailHoverController()
{
    stop();
}

void RailHoverController::startRailHoverTracking()
{
    if (m_tracker)
        m_tracker->stop();
    m_tracker = std::make_unique<RailHoverTracker>(
        m_clock, m_pointerMonitor, [this] { return preferredHoverTrackingInterval(); }, [this] { updateRailHoverState(false); });
    m_tracker->start();
    tellLookInterest();
}

void RailHoverController::stopTracking()
{
    if (m_tracker)
        m_tracker->stop();
}

void RailHoverController::cancelPendingHideAndHold()
{
    m_hideWork.cancel();
    m_statusMenuHoldWork.cancel();
}

void RailHoverController::stop()
{
    stopTracking();
    cancelPendingHideAndHold();
}

void RailHoverController::requestUpdate()
{
    if (m_tracker)
        m_tracker->requestUpdate();
}

double RailHoverController::preferredHoverTrackingInterval() const
{
    // Twice as prompt while the rail is open or shows something.
    const bool lively = m_state.isExpanded() || m_state.isDockRevealed() ||
                        RailChromeState::of(m_state).hasEdgeNotification();
    return lively ? 0.03 : 0.06;
}

bool RailHoverController::isHolding() const
{
    return m_statusMenuHoldUntil && m_clock.now() < *m_statusMenuHoldUntil;
}

std::optional<RailHoverController::Target> RailHoverController::targetFor(const QPointF &m) const
{
    return targetFor(m, RailChromeState::of(m_state));
}

std::optional<RailHoverController::Target> RailHoverController::targetFor(const QPointF &m,
                                                                          const RailChromeState &chrome) const
{
    // 2.–3. The panel, its display and the rail state as they are now.
    RailPanelWindow *panel = m_windows.railPanelForPointer(m);
    if (!panel)
        return std::nullopt;
    const std::optional<ScreenInfo> screen = m_windows.screenForPanel(*panel);
    if (!screen)
        return std::nullopt;
    const QRectF frame = panel->frame();
    return Target{panel, frame, chrome, RailPanelGeometry::hotZone(chrome, screen->visibleFrame, frame),
                  RailPanelGeometry::nearArea(chrome, frame)};
}

PointerMonitor::LookInterest RailHoverController::lookInterest() const
{
    PointerMonitor::LookInterest interest;
    interest.interval = preferredHoverTrackingInterval();
    const QList<ScreenInfo> screens = m_screens.screens();
    for (const ScreenInfo &screen : screens)
        interest.displays.append(screen.frame);
    // Open, showing something, held or about to hide: leaving matters as
    // much as coming close.
    const RailChromeState chrome = RailChromeState::of(m_state);
    interest.everywhere = chrome.isExpanded || chrome.isDockRevealed || chrome.hasEdgeNotification() || isHolding() ||
                          m_hideWork.isPending();
    if (interest.everywhere)
        return interest;
    // Closed and quiet, an update acts only near a panel, in its hot zone,
    // or on a display the rail should follow the pointer to.
    if (m_state.railDisplayMode() == RailDisplayMode::activeDisplay) {
        if (m_windows.panelCount() != 1) {
            interest.everywhere = true;
            return interest;
        }
        for (const ScreenInfo &screen : screens)
            if (!m_windows.panel(screen.name))
                interest.areas.append(screen.frame);
    }
    // A pixel's worth of room for the rounding between desktop points and
    // the display's pixels.
    constexpr double margin = 2;
    for (const auto &[name, panel] : m_windows.panels()) {
        const std::optional<ScreenInfo> screen = m_windows.screenForPanel(*panel);
        if (!screen) {
            interest.everywhere = true;
            return interest;
        }
        const QRectF frame = panel->frame();
        const QRectF area = RailPanelGeometry::hotZone(chrome, screen->visibleFrame, frame)
                                .united(RailPanelGeometry::nearArea(chrome, frame))
                                .united(frame);
        interest.areas.append(area.adjusted(-margin, -margin, margin, margin));
    }
    return interest;
}

void RailHoverController::tellLookInterest()
{
    if (m_pointerMonitor && m_tracker && m_tracker->isStarted())
        m_pointerMonitor->setLookInterest(lookInterest());
}

void RailHoverController::updateRailHoverState(bool hideImmediately)
{
    updateRailHoverStateNow(hideImmediately);
    // Whatever the update changed, the next looks are weighed against it.
    tellLookInterest();
}

void RailHoverController::updateRailHoverStateNow(bool hideImmediately)
{
    const QPointF m = m_screens.pointerLocation();
    // Read once for the whole update, which runs at every look while the
    // pointer moves.
    RailChromeState current = RailChromeState::of(m_state);

    // 1. The rail follows the pointer's display only while it is closed and
    //    shows nothing.
    if (m_state.railDisplayMode() == RailDisplayMode::activeDisplay && !current.isExpanded &&
        !current.isDockRevealed && !current.hasEdgeNotification()) {
        const std::optional<ScreenInfo> under = RailTargetScreens::containing(m_screens.screens(), m);
        if (under && under->hasIdentity() && (m_windows.panelCount() != 1 || !m_windows.panel(under->name))) {
            m_windows.reconcileRailWindows(false);
            current = RailChromeState::of(m_state);
        }
    }

    const std::optional<Target> target = targetFor(m, current);
    if (!target)
        return;
    RailPanelWindow *panel = target->panel;
    const RailChromeState &chrome = target->chrome;

    // 4.–7.
    const bool inTrigger = !chrome.isExpanded && !chrome.hasEdgeNotification() && holdsPoint(target->hotZone, m);
    const bool near = holdsPoint(target->nearArea, m);
    const bool hold = isHolding();

    // 8.
    if (hold || chrome.hasEdgeNotification()) {
        if (inTrigger || !panel->isShown())
            panel->orderFront();
    } else if (inTrigger) {
        panel->orderFront();
    } else if (!near) {
        if (hideImmediately)
            m_state.hideToEdge();
        else
            scheduleRailHide();
        return;
    } else if (!panel->isShown()) {
        panel->orderFront();
    }

    // 9. The pointer is close, a hold runs or something shows.
    m_hideWork.cancel();

    // 10.
    if (inTrigger) {
        m_windows.orderFrontRailWindows();
        m_state.expandPanel();
    }
}

void RailHoverController::scheduleRailHide()
{
    if (!m_state.isExpanded() && !m_state.isDockRevealed())
        return;
    if (isHolding())
        return;
    // A pending hide keeps its first deadline.
    if (m_hideWork.isPending())
        return;
    const double delay = m_state.railEdge() == RailEdge::top ? 0.1 : m_state.isExpanded() ? 0.55 : 0.28;
    m_hideWork = m_clock.after(milliseconds(delay), [this] {
        m_hideWork = ScheduledWork();
        updateRailHoverState(true);
    });
}

void RailHoverController::holdStatusMenuOpenBriefly()
{
    m_statusMenuHoldWork.cancel();
    m_hideWork.cancel();
    const std::chrono::milliseconds duration = milliseconds(m_state.statusMenuOpenHoldDuration());
    m_statusMenuHoldUntil = m_clock.now().addMSecs(duration.count());
    m_statusMenuHoldWork = m_clock.after(duration, [this] {
        m_statusMenuHoldWork = ScheduledWork();
        m_statusMenuHoldUntil.reset();
        updateRailHoverState(false);
    });
    tellLookInterest();
}
