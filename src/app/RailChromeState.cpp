#include "RailChromeState.h"

#include "state/AppState.h"

RailChromeState RailChromeState::of(const AppState &state)
{
    RailChromeState chrome;
    chrome.edge = state.railEdge();
    chrome.verticalPosition = state.railVerticalPosition();
    chrome.isExpanded = state.isExpanded();
    chrome.isDockRevealed = state.isDockRevealed();
    chrome.visibleModuleCount = int(state.visibleRailModules().size());
    chrome.showsMinimizeAllAppsButton = state.showMinimizeAllAppsButton();
    chrome.calendarAlert = state.activeCalendarAlert().has_value();
    chrome.prayerAlert = state.activePrayerAlert().has_value();
    chrome.reminderAlert = state.activeReminderAlert().has_value();
    chrome.pomodoroAlertVisible = state.pomodoroAlertVisible();
    chrome.clipboardPulseActive = state.clipboardPulseActive();
    return chrome;
}
