#pragma once

#include <QList>
#include <QVariantMap>

// One reading of the machine's power sources, in the shape the platform's
// power-source information has: one description per source with the keys
// "Power Source State" ("AC Power" or "Battery Power"), "Current Capacity"
// and "Max Capacity" (whole numbers), and "Time to Empty" (whole minutes).
struct PowerSourcesReading
{
    QList<QVariantMap> sources;
    // The system's own estimate of battery time left, in seconds; zero or
    // negative when it has none.
    double systemTimeRemaining = -1;
    // The system's power-saving mode is on.
    bool isLowPowerModeEnabled = false;
};
