#include "KeepAwakePowerSnapshot.h"
#include "core/L10n.h"

#include <QMetaType>

#include <cmath>

namespace {

std::optional<long long> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return value.toLongLong();
    default: return std::nullopt;
    }
}

} // namespace

QString KeepAwakePowerSnapshot::estimatedBatteryText() const
{
    if (isConnectedToPower)
        return L10n::text(QStringLiteral("Connected to power"), QStringLiteral("Connected to power"));
    if (estimatedBatteryTimeRemaining && *estimatedBatteryTimeRemaining > 0) {
        const long long minutesLeft = static_cast<long long>(*estimatedBatteryTimeRemaining / 60.0);
        const long long m = std::max(minutesLeft, 1LL);
        if (minutesLeft < 60)
            return L10n::format(QStringLiteral("battery.minutesRemaining"), QStringLiteral("~%dm remaining"), {m});
        if (m % 60 != 0)
            return L10n::format(QStringLiteral("battery.hoursMinutesRemaining"), QStringLiteral("~%dh %dm remaining"),
                                {m / 60, m % 60});
        return L10n::format(QStringLiteral("battery.hoursRemaining"), QStringLiteral("~%dh remaining"), {m / 60});
    }
    return L10n::text(QStringLiteral("Battery time unavailable"), QStringLiteral("Battery time unavailable"));
}

KeepAwakePowerSnapshot KeepAwakePowerSnapshot::fromReading(const PowerSourcesReading &reading)
{
    KeepAwakePowerSnapshot snapshot;
    snapshot.isLowPowerModeEnabled = reading.isLowPowerModeEnabled;
    std::optional<double> sourceEstimate;
    for (const QVariantMap &source : reading.sources) {
        const QVariant state = source.value(QStringLiteral("Power Source State"));
        snapshot.isConnectedToPower = state.typeId() == QMetaType::QString && state.toString() == u"AC Power";

        const std::optional<long long> current = wholeNumber(source.value(QStringLiteral("Current Capacity")));
        const std::optional<long long> maximum = wholeNumber(source.value(QStringLiteral("Max Capacity")));
        if (current && maximum && *maximum > 0)
            snapshot.batteryPercent = int(std::round(double(*current) / double(*maximum) * 100.0));

        const std::optional<long long> minutes = wholeNumber(source.value(QStringLiteral("Time to Empty")));
        if (minutes && *minutes > 0)
            sourceEstimate = double(*minutes) * 60.0;
    }
    if (sourceEstimate) {
        snapshot.estimatedBatteryTimeRemaining = sourceEstimate;
    } else if (reading.systemTimeRemaining > 0 && std::isfinite(reading.systemTimeRemaining)) {
        snapshot.estimatedBatteryTimeRemaining = reading.systemTimeRemaining;
    }
    return snapshot;
}
