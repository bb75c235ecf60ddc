#pragma once

#include "RailChromeState.h"
#include "RailHoverTracker.h"
#include "base/ScheduledWork.h"
#include "platform/PointerMonitor.h"

#include <QDateTime>
#include <QRectF>

#include <memory>
#include <optional>

class AppState;
class Clock;
class RailPanelWindow;
class RailWindowController;
class Screens;

// Opens the rail when the pointer reaches the hot zone at the screen edge
// and hides it shortly after the pointer has left; a status-menu pick holds
// it open for a while. Main thread only.
class RailHoverController
{
public:
    // pointerMonitor may be null: the tracking then polls.
    RailHoverController(AppState &state, Clock &clock, PointerMonitor *pointerMonitor, Screens &screens,
                        RailWindowController &windows);
    ~RailHoverController();
    RailHoverController(const RailHoverController &) = delete;
    RailHoverController &operator=(const RailHoverController &) = delete;

    // Replaces any running tracker by a new, started one.
    void startRailHoverTracking();
    // Termination: tracking stopped, then (separately) the pending hide and
    // hold dropped; stop() does both.
    void stopTracking();
    void cancelPendingHideAndHold();
    void stop();
    // A hover update soon; nothing before tracking starts.
    void requestUpdate();

    double preferredHoverTrackingInterval() const;
    // What a hover update weighs the pointer at m against: the panel it
    // picks with its frame, the rail state, the hot zone and the near area
    // (desktop coordinates). None without a panel or a screen for it.
    struct Target
    {
        RailPanelWindow *panel = nullptr;
        QRectF frame;
        RailChromeState chrome;
        QRectF hotZone;
        QRectF nearArea;
    };
    std::optional<Target> targetFor(const QPointF &m) const;
    // Where a look at the pointer could change anything now, and telling
    // the pointer monitor so (done after every update; a change that asks
    // for no update calls it itself).
    PointerMonitor::LookInterest lookInterest() const;
    void tellLookInterest();
    void updateRailHoverState(bool hideImmediately);
    void scheduleRailHide();
    void holdStatusMenuOpenBriefly();

    bool isHidePending() const { return m_hideWork.isPending(); }
    bool isHolding() const;
    RailHoverTracker *tracker() const { return m_tracker.get(); }

private:
    std::optional<Target> targetFor(const QPointF &m, const RailChromeState &chrome) const;
    void updateRailHoverStateNow(bool hideImmediately);

    AppState &m_state;
    Clock &m_clock;
    PointerMonitor *m_pointerMonitor;
    Screens &m_screens;
    RailWindowController &m_windows;

    std::unique_ptr<RailHoverTracker> m_tracker;
    ScheduledWork m_hideWork;
    ScheduledWork m_statusMenuHoldWork;
    std::optional<QDateTime> m_statusMenuHoldUntil;
};
