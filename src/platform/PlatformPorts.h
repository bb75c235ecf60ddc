#pragma once

class Clock;
class EventStore;
class Preferences;
class SystemAppearance;
class SystemWakeMonitor;

// The outside world as AppState and its services see it. The application
// fills it with the Linux adapters; tests fill it with fakes. Every pointer
// outlives AppState.
struct PlatformPorts
{
    Preferences *preferences = nullptr;
    Clock *clock = nullptr;
    SystemWakeMonitor *systemWake = nullptr;
    EventStore *eventStore = nullptr;
    SystemAppearance *appearance = nullptr;
};
