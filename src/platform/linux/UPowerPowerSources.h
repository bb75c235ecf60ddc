#pragma once

#include "platform/PowerSources.h"

#include <QDBusConnection>

// Power sources from UPower, and the power-saving mode from the power
// profiles daemon. Each battery (or UPS) that powers the machine becomes one
// source description; UPower's composite display device gives the system
// estimate. Services that are not running are not started.
class UPowerPowerSources final : public PowerSources
{
public:
    explicit UPowerPowerSources(QDBusConnection bus = QDBusConnection::systemBus());

    PowerSourcesReading read() override;

private:
    QDBusConnection m_bus;
};
