#pragma once

#include "core/RailEnums.h"

class AppState;

// The part of the rail state that decides the panels' frames and the hover
// rules, taken from AppState at one moment.
struct RailChromeState
{
    RailEdge edge = RailEdge::right;
    RailVerticalPosition verticalPosition = RailVerticalPosition::center;
    bool isExpanded = false;
    bool isDockRevealed = false;
    int visibleModuleCount = 11;
    bool showsMinimizeAllAppsButton = true;
    bool calendarAlert = false;
    bool prayerAlert = false;
    bool reminderAlert = false;
    bool pomodoroAlertVisible = false;
    bool clipboardPulseActive = false;

    static RailChromeState of(const AppState &state);

    // An alert or the clipboard pulse shows at the edge.
    bool hasEdgeNotification() const
    {
        return clipboardPulseActive || pomodoroAlertVisible || calendarAlert || prayerAlert || reminderAlert;
    }
    // One of the four alerts (not the pulse) is up.
    bool hasAlert() const { return calendarAlert || prayerAlert || reminderAlert || pomodoroAlertVisible; }
    // A collapsed top rail that shows nothing lets clicks reach the windows
    // below; side rails never do.
    bool shouldIgnoreMouseEvents() const { return edge == RailEdge::top && !isExpanded && !hasEdgeNotification(); }
};
