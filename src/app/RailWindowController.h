#pragma once

#include "RailPanelWindow.h"
#include "core/RailEnums.h"
#include "base/ScheduledWork.h"
#include "platform/ScreenInfo.h"

#include <functional>
#include <map>
#include <optional>

class AppState;
class Clock;
class Screens;

// The rail panels, one per target display keyed by the display's name: the
// set follows the display mode and the displays, and every panel takes the
// frame its rail state asks for. Main thread only.
class RailWindowController
{
public:
    // Makes a visible panel on a display, at a frame.
    using PanelFactory = std::function<RailPanelWindow *(const ScreenInfo &screen, const QRectF &frame)>;

    RailWindowController(AppState &state, Clock &clock, Screens &screens, PanelFactory makePanel);
    ~RailWindowController();
    RailWindowController(const RailWindowController &) = delete;
    RailWindowController &operator=(const RailWindowController &) = delete;

    // Asked for after a frame change that the pointer may have to answer.
    std::function<void()> onHoverUpdateNeeded;

    // The first panels, built once at launch.
    void createRailWindows();
    // Brings the panel set in line with the target displays, then refits
    // and raises every panel. A panel whose display stays keeps its object.
    void reconcileRailWindows(bool animated);
    // One coalesced frame update, after the state changes of this turn.
    void requestRailWindowFrameUpdate();
    void updateRailWindowFrames(bool animated);
    void cancelRailResizes();
    void orderFrontRailWindows();
    // Every pending frame change dropped (termination).
    void cancelPendingWork();

    // The panel on the pointer's display, else the first one; none without
    // panels.
    RailPanelWindow *railPanelForPointer(const QPointF &pointer) const;
    // The display a panel belongs to now: its own, the one under the
    // pointer, or the primary one.
    std::optional<ScreenInfo> screenForPanel(const RailPanelWindow &panel) const;
    std::optional<ScreenInfo> screenNamed(const QString &name) const;

    RailPanelWindow *panel(const QString &screenName) const;
    int panelCount() const { return int(m_panels.size()); }
    const std::map<QString, RailPanelWindow *> &panels() const { return m_panels; }
    bool hasPendingShrink(const QString &screenName) const;
    bool hasPendingFrameUpdate() const { return m_layoutWork.isPending(); }

private:
    RailPanelWindow *makeRailWindow(const ScreenInfo &screen);
    void requestHoverUpdate();

    AppState &m_state;
    Clock &m_clock;
    Screens &m_screens;
    PanelFactory m_makePanel;

    std::map<QString, RailPanelWindow *> m_panels;
    std::map<QString, ScheduledWork> m_resizeTimers;
    ScheduledWork m_layoutWork;
    RailEdge m_previousEdge = RailEdge::right;
};
