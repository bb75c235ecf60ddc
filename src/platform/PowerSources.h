#pragma once

#include "PowerSourcesReading.h"

// The machine's power sources: mains or battery, charge and time left.
class PowerSources
{
public:
    virtual ~PowerSources() = default;

    // A fresh reading, on the main thread; an empty one when nothing can
    // be read.
    virtual PowerSourcesReading read() = 0;
};
