#pragma once

class AlertSoundPlayer;
class ArchiveUnpacker;
class Clipboard;
class Clock;
class DesktopPictureSetter;
class EventStore;
class FileSharing;
class FolderChooser;
class HttpClient;
class IdleSleepInhibitor;
class LoopPlayerFactory;
class MediaPlayers;
class NotificationCenter;
class OtherApplications;
class PointerMonitor;
class PowerSources;
class PanelWindowSystem;
class Preferences;
class ProcessRunner;
class Screens;
class StreamPlayerFactory;
class ScriptRunner;
class SoundServerEvents;
class SystemAppearance;
class SystemWakeMonitor;
class UrlOpener;

// The outside world as AppState and its services see it. The application
// fills it with the Linux adapters; tests fill it with fakes. Every pointer
// outlives AppState.
struct PlatformPorts
{
    Preferences *preferences = nullptr;
    Clock *clock = nullptr;
    SystemWakeMonitor *systemWake = nullptr;
    EventStore *eventStore = nullptr;
    IdleSleepInhibitor *idleSleepInhibitor = nullptr;
    PowerSources *powerSources = nullptr;
    MediaPlayers *mediaPlayers = nullptr;
    ProcessRunner *processRunner = nullptr;
    // None: the mute is read whenever it is wanted again.
    SoundServerEvents *soundServerEvents = nullptr;
    LoopPlayerFactory *loopPlayers = nullptr;
    SystemAppearance *appearance = nullptr;
    NotificationCenter *notificationCenter = nullptr;
    AlertSoundPlayer *alertSoundPlayer = nullptr;
    ScriptRunner *notesScriptRunner = nullptr;
    Clipboard *clipboard = nullptr;
    // The shared "URL session" every web client goes through.
    HttpClient *network = nullptr;
    ArchiveUnpacker *archives = nullptr;
    StreamPlayerFactory *streamPlayers = nullptr;
    DesktopPictureSetter *desktopPicture = nullptr;
    FolderChooser *folderChooser = nullptr;
    Screens *screens = nullptr;
    PanelWindowSystem *panelWindows = nullptr;
    // None: the desktop offers no pointer monitor.
    PointerMonitor *pointerMonitor = nullptr;
    OtherApplications *otherApplications = nullptr;
    UrlOpener *urlOpener = nullptr;
    FileSharing *fileSharing = nullptr;
};
