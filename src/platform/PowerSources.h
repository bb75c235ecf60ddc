#pragma once

#include "PowerSourcesReading.h"

#include <functional>
#include <optional>

// The machine's power sources: mains or battery, charge and time left.
class PowerSources
{
public:
    virtual ~PowerSources() = default;

    // Asks for a fresh reading without waiting for it. The answer comes
    // later on the main thread: an empty reading when there is nothing to
    // read (no power service runs), none when the power service did not
    // answer in time. Never answers once this object is gone.
    virtual void read(std::function<void(std::optional<PowerSourcesReading>)> done) = 0;
};
