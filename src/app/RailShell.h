#pragma once

#include "RailHoverController.h"
#include "RailWindowController.h"

#include "platform/PlatformPorts.h"

#include <QObject>

#include <memory>

class AppState;

// The rail side of the application shell: the panels, their frames and the
// hover tracking, wired to AppState's callbacks and to display changes.
// The application creates one after AppState and before AppState::start().
class RailShell final : public QObject
{
    Q_OBJECT
public:
    // makePanel: how panels are made; by default a TovikRailPanel holding a
    // RailView.
    RailShell(AppState &state, const PlatformPorts &ports, RailWindowController::PanelFactory makePanel = {},
              QObject *parent = nullptr);
    ~RailShell() override;

    // Builds the first panels, installs AppState's callbacks and starts hover
    // tracking. Once.
    void start();
    // Termination: tracking stopped, every pending frame change, hide and
    // hold dropped.
    void stop();

    // After a status-menu pick: the rail stays open for the chosen duration.
    void holdStatusMenuOpenBriefly();
    // For the status menu in the active-display mode.
    void reconcileRailWindows();
    void requestHoverUpdate();
    void handleScreenParametersChanged();
    void handleSystemWake();

    RailWindowController &windows() { return *m_windows; }
    RailHoverController &hover() { return *m_hover; }

private:
    RailPanelWindow *makeDefaultPanel(const ScreenInfo &screen, const QRectF &frame);

    AppState &m_state;
    const PlatformPorts m_ports;
    std::unique_ptr<RailWindowController> m_windows;
    std::unique_ptr<RailHoverController> m_hover;
    bool m_started = false;
};
