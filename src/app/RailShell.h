#pragma once

#include "RailHoverController.h"
#include "RailPanelSet.h"
#include "RailWindowController.h"
#include "platform/PlatformPorts.h"

#include <QObject>

#include <memory>

class AppState;

// The rail side of the application shell: the panels, their frames and the
// hover tracking, wired to AppState's callbacks. The application delegate
// creates it after AppState and before AppState::start().
class RailShell final : public QObject, public RailPanelSet
{
    Q_OBJECT
public:
    // makePanel: how panels are made; by default a TovikRailPanel holding a
    // RailView.
    RailShell(AppState &state, const PlatformPorts &ports, RailWindowController::PanelFactory makePanel = {},
              QObject *parent = nullptr);
    ~RailShell() override;

    void createRailWindows() override;
    void reconcileRailWindows(bool animated) override;
    void orderFrontRailWindows() override;
    void handleScreenParametersChanged() override;
    void holdStatusMenuOpenBriefly() override;
    bool isHoverTrackingStarted() const override;
    void requestHoverUpdate() override;
    void stopHoverTracking() override;
    void cancelPendingFrameUpdates() override;
    void cancelPendingHideAndHold() override;

    RailWindowController &windows() { return *m_windows; }
    RailHoverController &hover() { return *m_hover; }

private:
    RailPanelWindow *makeDefaultPanel(const ScreenInfo &screen, const QRectF &frame);
    void removeCallbacks();

    AppState &m_state;
    const PlatformPorts m_ports;
    std::unique_ptr<RailWindowController> m_windows;
    std::unique_ptr<RailHoverController> m_hover;
    bool m_created = false;
};
