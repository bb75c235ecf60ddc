#pragma once

#include "platform/PowerSources.h"

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;

// Power sources from UPower, and the power-saving mode from the power
// profiles daemon. Each battery (or UPS) that powers the machine becomes one
// source description; UPower's composite display device gives the system
// estimate. Services that are not running are not started. Every call is
// asynchronous: a power service that owns its name and never answers costs
// the caller nothing but the reading.
class UPowerPowerSources final : public QObject, public PowerSources
{
    Q_OBJECT
public:
    static constexpr int defaultCallTimeoutMs = 2000;

    explicit UPowerPowerSources(QDBusConnection bus = QDBusConnection::systemBus(),
                                int callTimeoutMs = defaultCallTimeoutMs, QObject *parent = nullptr);

    void read(std::function<void(std::optional<PowerSourcesReading>)> done) override;

private:
    struct Gathering;

    void ask(const QString &service, const QString &path, const QString &interface, const QString &method,
             const QVariantList &arguments, std::function<void(const QDBusMessage &reply)> answered);
    void readPowerSaving(const std::shared_ptr<Gathering> &gathering, bool laterName);

    QDBusConnection m_bus;
    int m_callTimeoutMs;
};
