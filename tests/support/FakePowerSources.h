#pragma once

#include "platform/PowerSources.h"

#include <QList>

// Answers every reading at once with the one the test set, or, while
// holding, keeps the answers back until the test gives them.
class FakePowerSources final : public PowerSources
{
public:
    using Done = std::function<void(std::optional<PowerSourcesReading>)>;

    void read(Done done) override
    {
        ++reads;
        if (holding)
            waiting.append(std::move(done));
        else
            done(reading);
    }

    // One battery source, discharging when onBattery.
    void setBattery(bool onBattery, int percent) { reading = battery(onBattery, percent); }

    static PowerSourcesReading battery(bool onBattery, int percent)
    {
        PowerSourcesReading result;
        result.sources = {{{QStringLiteral("Power Source State"),
                            onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power")},
                           {QStringLiteral("Current Capacity"), percent},
                           {QStringLiteral("Max Capacity"), 100}}};
        return result;
    }

    // Gives the held request at index (the oldest first) its reading.
    void answer(qsizetype index, PowerSourcesReading given) { waiting.takeAt(index)(std::move(given)); }

    // The held request at index runs out of time without a reading.
    void runOut(qsizetype index) { waiting.takeAt(index)(std::nullopt); }

    PowerSourcesReading reading;
    int reads = 0;
    bool holding = false;
    QList<Done> waiting;
};
