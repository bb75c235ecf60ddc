#include "RailShell.h"

#include "TovikRailPanel.h"
#include "state/AppState.h"
#include "rail/RailView.h"

RailShell::RailShell(AppState &state, const PlatformPorts &ports, RailWindowController::PanelFactory makePanel,
                     QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_ports(ports)
{
    if (!makePanel)
        makePanel = [this](const ScreenInfo &screen, const QRectF &frame) { return makeDefaultPanel(screen, frame); };
    m_windows = std::make_unique<RailWindowController>(state, *ports.clock, *ports.screens, std::move(makePanel));
    m_hover = std::make_unique<RailHoverController>(state, *ports.clock, ports.pointerMonitor, *ports.screens,
                                                    *m_windows);
    m_windows->onHoverUpdateNeeded = [this] { m_hover->requestUpdate(); };
}

RailShell::~RailShell()
{
    removeCallbacks();
    m_hover->stop();
    m_windows->cancelPendingWork();
}

void RailShell::createRailWindows()
{
    if (m_created)
        return;
    m_created = true;
    m_windows->createRailWindows();

    m_state.onExpandedChange = [this](bool) {
        m_windows->requestRailWindowFrameUpdate();
        m_hover->requestUpdate();
    };
    m_state.onDockRevealChange = [this](bool) { m_hover->requestUpdate(); };
    m_state.onChromeNeedsLayout = [this] {
        m_windows->orderFrontRailWindows();
        m_windows->requestRailWindowFrameUpdate();
        m_hover->requestUpdate();
    };
    m_state.onDisplayModeChange = [this] {
        m_windows->reconcileRailWindows(false);
        m_hover->tellLookInterest();
    };

    m_hover->startRailHoverTracking();
}

void RailShell::removeCallbacks()
{
    m_state.onExpandedChange = nullptr;
    m_state.onDockRevealChange = nullptr;
    m_state.onChromeNeedsLayout = nullptr;
    m_state.onDisplayModeChange = nullptr;
}

void RailShell::reconcileRailWindows(bool animated)
{
    m_windows->reconcileRailWindows(animated);
}

void RailShell::orderFrontRailWindows()
{
    m_windows->orderFrontRailWindows();
}

void RailShell::handleScreenParametersChanged()
{
    m_windows->reconcileRailWindows(false);
    m_hover->requestUpdate();
}

void RailShell::holdStatusMenuOpenBriefly()
{
    m_hover->holdStatusMenuOpenBriefly();
}

bool RailShell::isHoverTrackingStarted() const
{
    return m_hover->tracker() && m_hover->tracker()->isStarted();
}

void RailShell::requestHoverUpdate()
{
    m_hover->requestUpdate();
}

void RailShell::stopHoverTracking()
{
    m_hover->stopTracking();
}

void RailShell::cancelPendingFrameUpdates()
{
    m_windows->cancelPendingWork();
}

void RailShell::cancelPendingHideAndHold()
{
    m_hover->cancelPendingHideAndHold();
}

RailPanelWindow *RailShell::makeDefaultPanel(const ScreenInfo &screen, const QRectF &frame)
{
    Q_UNUSED(screen)
    auto *panel = new TovikRailPanel(*m_ports.screens, *m_ports.panelWindows, new RailView(m_state, m_ports.appearance), frame);
    // The panel's own enter and leave events stand in for a pointer monitor
    // inside the application.
    panel->onPointerCrossed = [this] { m_hover->requestUpdate(); };
    return panel;
}
