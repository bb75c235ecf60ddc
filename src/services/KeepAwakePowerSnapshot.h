#pragma once

#include "platform/PowerSourcesReading.h"

#include <QString>

#include <optional>

// What the power sources said at one moment.
struct KeepAwakePowerSnapshot
{
    bool isConnectedToPower = true;
    std::optional<int> batteryPercent;                 // 0 to 100 as reported
    std::optional<double> estimatedBatteryTimeRemaining; // seconds; positive and finite when present
    bool isLowPowerModeEnabled = false;

    friend bool operator==(const KeepAwakePowerSnapshot &, const KeepAwakePowerSnapshot &) = default;

    // "Connected to power", "~1h 5m remaining" or "Battery time unavailable".
    QString estimatedBatteryText() const;

    // Reads the sources in order; the last source that says something
    // about a value decides it.
    static KeepAwakePowerSnapshot fromReading(const PowerSourcesReading &reading);
};
