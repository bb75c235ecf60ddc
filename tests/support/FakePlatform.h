#pragma once

#include "FakeClock.h"
#include "FakeEventStore.h"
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

    PlatformPorts ports() { return PlatformPorts{&preferences, &clock, &wake, &eventStore}; }

    MemoryPreferences preferences;
    FakeClock clock;
    SystemWakeMonitor wake;
    FakeEventStore eventStore;
};
