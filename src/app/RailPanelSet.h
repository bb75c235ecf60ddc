#pragma once

// The rail's windows as the shell drives them: one panel per target display,
// their frames, and the pointer tracking that expands and hides the rail.
// The application delegate creates one set at launch, calls it from the
// status menu, on screen changes and after wake, and winds it down at
// termination. Every call runs on the main thread.
class RailPanelSet
{
public:
    virtual ~RailPanelSet() = default;

    // Launch: records the current edge, builds the panels for the target
    // displays without animation, installs AppState's four layout callbacks
    // and starts hover tracking.
    virtual void createRailWindows() = 0;

    // Rebuilds the panel set for the current displays and display mode.
    virtual void reconcileRailWindows(bool animated) = 0;
    // Brings every panel to the front.
    virtual void orderFrontRailWindows() = 0;
    // The screen configuration changed (screens added, removed, resized).
    virtual void handleScreenParametersChanged() = 0;

    // Keeps the rail from hiding for AppState::statusMenuOpenHoldDuration
    // seconds after a status-menu choice.
    virtual void holdStatusMenuOpenBriefly() = 0;

    virtual bool isHoverTrackingStarted() const = 0;
    // One evaluation of the pointer against the rail, as after a move.
    virtual void requestHoverUpdate() = 0;

    // Termination, in the order the delegate calls them.
    virtual void stopHoverTracking() = 0;
    // Pending delayed shrinks and the pending coalesced frame update.
    virtual void cancelPendingFrameUpdates() = 0;
    // The pending hide and the pending end of a status-menu hold.
    virtual void cancelPendingHideAndHold() = 0;
};
