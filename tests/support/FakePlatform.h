#pragma once

#include "FakeAppearance.h"
#include "FakeAlertSoundPlayer.h"
#include "FakeClipboard.h"
#include "FakeClock.h"
#include "FakeEventStore.h"
#include "FakeIdleSleepInhibitor.h"
#include "FakeLoopPlayerFactory.h"
#include "FakeMediaPlayers.h"
#include "FakeNotificationCenter.h"
#include "FakePowerSources.h"
#include "FakeProcessRunner.h"
#include "FakeScriptRunner.h"
#include "MemoryPreferences.h"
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
        ports.loopPlayers = &loopPlayers;
        ports.appearance = &appearance;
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
    FakeLoopPlayerFactory loopPlayers;
    FakeAppearance appearance;
    FakeNotificationCenter notificationCenter;
    FakeAlertSoundPlayer alertSoundPlayer;
    FakeScriptRunner notesScriptRunner;
    FakeClipboard clipboard;
};
