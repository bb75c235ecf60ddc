#pragma once

#include "platform/PlatformPorts.h"

#include <memory>

class DesktopUrlOpener;
class FreedesktopNotificationCenter;
class KdeConnectFileSharing;
class JsonFilePreferences;
class LogindIdleSleepInhibitor;
class LogindWakeMonitor;
class MarkdownNotesScriptRunner;
class MprisMediaPlayers;
class QProcessRunner;
class PactlSoundServerEvents;
class QtClipboard;
class PortalAppearance;
class QtScreens;
class X11PanelWindowSystem;
class SoundStackModule;
class SystemClock;
class UPowerPowerSources;
class VdirEventStore;
class ArchiveModule;
class LinuxDesktopPictureSetter;
class NetworkModule;
class QtFolderChooser;
class X11OtherApplications;
class XInputPointerMonitor;

// Owns the Linux adapter of every port and hands them out as one set.
// Created once by the application before AppState, destroyed after it.
class LinuxPlatform
{
public:
    LinuxPlatform();
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform &) = delete;
    LinuxPlatform &operator=(const LinuxPlatform &) = delete;

    const PlatformPorts &ports() const { return m_ports; }

    // Shows the Markdown notes folder with the desktop's file handler.
    void openNotesFolder() const;

private:
    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<JsonFilePreferences> m_preferences;
    std::unique_ptr<LogindWakeMonitor> m_wake;
    std::unique_ptr<VdirEventStore> m_eventStore;
    std::unique_ptr<LogindIdleSleepInhibitor> m_idleSleepInhibitor;
    std::unique_ptr<UPowerPowerSources> m_powerSources;
    std::unique_ptr<MprisMediaPlayers> m_mediaPlayers;
    std::unique_ptr<QProcessRunner> m_processRunner;
    std::unique_ptr<PactlSoundServerEvents> m_soundServerEvents;
    std::unique_ptr<SoundStackModule> m_sounds;
    std::unique_ptr<PortalAppearance> m_appearance;
    std::unique_ptr<FreedesktopNotificationCenter> m_notificationCenter;
    std::unique_ptr<MarkdownNotesScriptRunner> m_notesScriptRunner;
    std::unique_ptr<QtClipboard> m_clipboard;
    std::unique_ptr<NetworkModule> m_network;
    std::unique_ptr<ArchiveModule> m_archives;
    std::unique_ptr<LinuxDesktopPictureSetter> m_desktopPicture;
    std::unique_ptr<QtFolderChooser> m_folderChooser;
    std::unique_ptr<QtScreens> m_screens;
    std::unique_ptr<X11PanelWindowSystem> m_panelWindows;
    std::unique_ptr<X11OtherApplications> m_otherApplications;
    std::unique_ptr<XInputPointerMonitor> m_pointerMonitor;
    std::unique_ptr<DesktopUrlOpener> m_urlOpener;
    std::unique_ptr<KdeConnectFileSharing> m_fileSharing;
    PlatformPorts m_ports;
};
