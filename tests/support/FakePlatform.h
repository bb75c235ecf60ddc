#pragma once

#include "FakeAppearance.h"
#include "FakeAlertSoundPlayer.h"
#include "FakeClipboard.h"
#include "FakeClock.h"
#include "FakeDesktopPictureSetter.h"
#include "FakeEventStore.h"
#include "FakeFileSharing.h"
#include "FakeFolderChooser.h"
#include "FakeIdleSleepInhibitor.h"
#include "FakeLoopPlayerFactory.h"
#include "FakeMediaPlayers.h"
#include "FakeNotificationCenter.h"
#include "FakeOtherApplications.h"
#include "FakePanelWindowSystem.h"
#include "FakePointerMonitor.h"
#include "FakePowerSources.h"
#include "FakeProcessRunner.h"
#include "FakeSoundServerEvents.h"
#include "FakeScriptRunner.h"
#include "FakeStreamPlayer.h"
#include "FakeScreens.h"
#include "FakeUrlOpener.h"
#include "MemoryPreferences.h"
#include "OfflineNetwork.h"
#include "platform/linux/archive/LibarchiveUnpacker.h"
#include "platform/linux/network/QtHttpClient.h"
#include "platform/PlatformPorts.h"
#include "platform/SystemWakeMonitor.h"

// A fake for every port, installed as the standard preferences for the
// life of the object.
class FakePlatform
{
public:
    explicit FakePlatform(QJsonObject settings = {}) : preferences(std::move(settings))
    {
        Preferences::setStandard(&preferences);
    }
    ~FakePlatform() { Preferences::setStandard(nullptr); }
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    PlatformPorts ports()
    {
        PlatformPorts ports;
        ports.preferences = &preferences;
        ports.clock = &clock;
        ports.systemWake = &wake;
        ports.eventStore = &eventStore;
        ports.notificationCenter = &notificationCenter;
        ports.alertSoundPlayer = &alertSoundPlayer;
        ports.notesScriptRunner = &notesScriptRunner;
        ports.clipboard = &clipboard;
        ports.idleSleepInhibitor = &idleSleepInhibitor;
        ports.powerSources = &powerSources;
        ports.mediaPlayers = &mediaPlayers;
        ports.processRunner = &processRunner;
        ports.soundServerEvents = &soundServerEvents;
        ports.loopPlayers = &loopPlayers;
        ports.appearance = &appearance;
        ports.network = &network;
        ports.archives = &archives;
        ports.streamPlayers = &streamPlayers;
        ports.desktopPicture = &desktopPicture;
        ports.folderChooser = &folderChooser;
        ports.screens = &screens;
        ports.panelWindows = &panelWindows;
        ports.otherApplications = &otherApplications;
        ports.pointerMonitor = &pointerMonitor;
        ports.urlOpener = &urlOpener;
        ports.fileSharing = &fileSharing;
        return ports;
    }

    MemoryPreferences preferences;
    FakeClock clock;
    SystemWakeMonitor wake;
    FakeEventStore eventStore;
    FakeIdleSleepInhibitor idleSleepInhibitor;
    FakePowerSources powerSources;
    FakeMediaPlayers mediaPlayers;
    FakeProcessRunner processRunner;
    FakeSoundServerEvents soundServerEvents;
    FakeLoopPlayerFactory loopPlayers;
    FakeAppearance appearance;
    FakeNotificationCenter notificationCenter;
    FakeAlertSoundPlayer alertSoundPlayer;
    FakeScriptRunner notesScriptRunner;
    FakeClipboard clipboard;
    // A real one: web clients are pointed at a loopback server, and the
    // public hosts they default to are refused.
    OfflineNetwork networkAccess;
    QtHttpClient network{networkAccess};
    LibarchiveUnpacker archives;
    FakeStreamPlayerFactory streamPlayers;
    FakeDesktopPictureSetter desktopPicture;
    FakeFolderChooser folderChooser;
    FakeScreens screens;
    FakePanelWindowSystem panelWindows;
    FakeOtherApplications otherApplications;
    // Not granted unless the test says so: the hover tracking then polls,
    // and a test moves the fake pointer without telling anyone.
    FakePointerMonitor pointerMonitor{false};
    FakeUrlOpener urlOpener;
    FakeFileSharing fileSharing;
};
