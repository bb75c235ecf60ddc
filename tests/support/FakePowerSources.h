#pragma once

#include "platform/PowerSources.h"

// Answers every reading with the one the test set.
class FakePowerSources final : public PowerSources
{
public:
    PowerSourcesReading read() override
    {
        ++reads;
        return reading;
    }

    // One battery source, discharging when onBattery.
    void setBattery(bool onBattery, int percent)
    {
        reading.sources = {{{QStringLiteral("Power Source State"),
                             onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power")},
                            {QStringLiteral("Current Capacity"), percent},
                            {QStringLiteral("Max Capacity"), 100}}};
    }

    PowerSourcesReading reading;
    int reads = 0;
};
