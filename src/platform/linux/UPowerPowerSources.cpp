#include "UPowerPowerSources.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cmath>
#include <optional>

namespace {

const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int callTimeoutMs = 2000;

// UPower's device types that can power the machine.
constexpr uint batteryType = 2;
constexpr uint upsType = 3;

std::optional<QDBusMessage> call(const QDBusConnection &bus, const QString &service, const QString &path,
                                 const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    QDBusMessage reply = bus.call(message, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply;
}

QVariantMap allProperties(const QDBusConnection &bus, const QString &service, const QString &path,
                          const QString &interface)
{
    const std::optional<QDBusMessage> reply =
        call(bus, service, path, propertiesInterface, QStringLiteral("GetAll"), {interface});
    if (!reply)
        return {};
    return qdbus_cast<QVariantMap>(reply->arguments().constFirst());
}

std::optional<QVariant> property(const QDBusConnection &bus, const QString &service, const QString &path,
                                 const QString &interface, const QString &name)
{
    const std::optional<QDBusMessage> reply =
        call(bus, service, path, propertiesInterface, QStringLiteral("Get"), {interface, name});
    if (!reply)
        return std::nullopt;
    return qvariant_cast<QDBusVariant>(reply->arguments().constFirst()).variant();
}

bool isPowerSaving(const QDBusConnection &bus)
{
    // The daemon's older name first, then the name it took later.
    std::optional<QVariant> profile =
        property(bus, QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
                 QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("ActiveProfile"));
    if (!profile)
        profile = property(bus, QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
                           QStringLiteral("/org/freedesktop/UPower/PowerProfiles"),
                           QStringLiteral("org.freedesktop.UPower.PowerProfiles"), QStringLiteral("ActiveProfile"));
    return profile && profile->toString() == u"power-saver";
}

} // namespace

UPowerPowerSources::UPowerPowerSources(QDBusConnection bus) : m_bus(std::move(bus)) {}

PowerSourcesReading UPowerPowerSources::read()
{
    PowerSourcesReading reading;
    if (!m_bus.isConnected())
        return reading;
    reading.isLowPowerModeEnabled = isPowerSaving(m_bus);

    const QVariantMap daemon = allProperties(m_bus, upower, upowerPath, upower);
    const bool onBattery = daemon.value(QStringLiteral("OnBattery")).toBool();

    if (const std::optional<QDBusMessage> reply =
            call(m_bus, upower, upowerPath, upower, QStringLiteral("EnumerateDevices"), {})) {
        const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply->arguments().constFirst());
        for (const QDBusObjectPath &path : paths) {
            const QVariantMap device = allProperties(m_bus, upower, path.path(), deviceInterface);
            const uint type = device.value(QStringLiteral("Type")).toUInt();
            if ((type != batteryType && type != upsType) || !device.value(QStringLiteral("PowerSupply")).toBool()
                || !device.value(QStringLiteral("IsPresent"), true).toBool())
                continue;
            QVariantMap source;
            source.insert(QStringLiteral("Power Source State"),
                          onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power"));
            if (device.contains(QStringLiteral("Percentage"))) {
                source.insert(QStringLiteral("Current Capacity"),
                              int(std::lround(device.value(QStringLiteral("Percentage")).toDouble())));
                source.insert(QStringLiteral("Max Capacity"), 100);
            }
            const qlonglong secondsToEmpty = device.value(QStringLiteral("TimeToEmpty")).toLongLong();
            if (secondsToEmpty > 0)
                source.insert(QStringLiteral("Time to Empty"), int(secondsToEmpty / 60));
            reading.sources.append(source);
        }
    }

    if (const std::optional<QVariant> left =
            property(m_bus, upower, QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"), deviceInterface,
                     QStringLiteral("TimeToEmpty")))
        reading.systemTimeRemaining = left->toLongLong() > 0 ? double(left->toLongLong()) : -1;
    return reading;
}
