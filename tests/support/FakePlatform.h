#pragma once

#include "FakeAppearance.h"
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

    PlatformPorts ports()
    {
        PlatformPorts result{&preferences, &clock, &wake, &eventStore};
        result.appearance = &appearance;
        return result;
    }

    MemoryPreferences preferences;
    FakeClock clock;
    SystemWakeMonitor wake;
    FakeEventStore eventStore;
    FakeAppearance appearance;
};
