/*
 * Builds one power reading from several D-Bus calls that run side by side and reports it through
 * one callback. read() creates a shared Gathering; each question raises its count before being
 * sent and lowers it once its answer, error or timeout is in. When the count reaches zero, the
 * collected device properties become source descriptions and done is called. A UPower call that
 * times out turns the whole reading into nothing. The reply handlers keep the Gathering alive, so
 * readings may overlap, and destroying the object drops those still under way.
 */
#include "UPowerPowerSources.h"

#include "PeerAnswer.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <cmath>
#include <memory>

namespace {

const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString displayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// UPower's device types that can power the machine.
constexpr uint batteryType = 2;
constexpr uint upsType = 3;

// An error reply can carry a text argument of its own, so having arguments does not prove success;
// the type has to be checked too.
bool answered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

// A service that owns its name but let the call run out of time, as
// opposed to one that is not there or refused.
bool timedOut(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    const QDBusError::ErrorType kind = QDBusError(reply).type();
    return kind == QDBusError::NoReply || kind == QDBusError::Timeout;
}

QVariantMap propertiesOf(const QDBusMessage &reply)
{
    return PeerAnswer::properties(PeerAnswer::firstArgument(reply));
}

// A Get reply wraps its value in a variant, which is unwrapped once here. Nothing is returned for
// an error or an empty reply, so callers can tell a failed question from a value of zero.
std::optional<QVariant> propertyOf(const QDBusMessage &reply)
{
    if (!answered(reply))
        return std::nullopt;
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
}

} // namespace

// One reading under way: the answers gathered so far and how many are
// still out. It completes when the last one is in, whatever it said.
struct UPowerPowerSources::Gathering
{
    PowerSourcesReading reading;
    // Kept until the end and applied to each source in finishOne(), since this answer may arrive
    // before or after those of the devices.
    bool onBattery = false;
    // One slot for each enumerated device, filled by index, so the sources keep the enumeration
    // order however the answers arrive.
    QList<QVariantMap> devices;
    int outstanding = 0;
    // Set by a timeout passed to settle() and not cleared again: one silent UPower call discards
    // the whole reading.
    bool unanswered = false;
    std::function<void(std::optional<PowerSourcesReading>)> done;

    // Has to run before the question it counts is sent, and before the finishOne() of the answer
    // that led to it. Otherwise the count could reach zero early and done would run more than
    // once.
    void expect() { ++outstanding; }
    void settle(const QDBusMessage &reply)
    {
        if (timedOut(reply))
            unanswered = true;
    }
    void finishOne()
    {
        if (--outstanding > 0)
            return;
        // Nothing means the state is unknown, which differs from a reading with an empty source
        // list.
        if (unanswered) {
            done(std::nullopt);
            return;
        }
        for (const QVariantMap &device : std::as_const(devices)) {
            const uint type = device.value(QStringLiteral("Type")).toUInt();
            // PowerSupply leaves out the batteries of peripherals such as a mouse. A missing
            // PowerSupply drops the device, while a missing IsPresent keeps it. An empty slot
            // reads as type 0 and is skipped.
            if ((type != batteryType && type != upsType) || !device.value(QStringLiteral("PowerSupply")).toBool()
                || !device.value(QStringLiteral("IsPresent"), true).toBool())
                continue;
            QVariantMap source;
            source.insert(QStringLiteral("Power Source State"),
                          onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power"));
            // A percentage of 79.6 is stored as 80 of 100. Without a Percentage both capacity keys
            // stay out, so an unknown charge does not look like an empty battery.
            if (device.contains(QStringLiteral("Percentage"))) {
                source.insert(QStringLiteral("Current Capacity"),
                              int(std::lround(device.value(QStringLiteral("Percentage")).toDouble())));
                source.insert(QStringLiteral("Max Capacity"), 100);
            }
            // Seconds become whole minutes, rounded down: 5430 gives 90. Zero or a missing value
            // gives no entry at all.
            const qlonglong secondsToEmpty = device.value(QStringLiteral("TimeToEmpty")).toLongLong();
            if (secondsToEmpty > 0)
                source.insert(QStringLiteral("Time to Empty"), int(secondsToEmpty / 60));
            reading.sources.append(source);
        }
        done(reading);
    }
};

UPowerPowerSources::UPowerPowerSources(QDBusConnection bus, int callTimeoutMs, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_callTimeoutMs(callTimeoutMs)
{
}

void UPowerPowerSources::ask(const QString &service, const QString &path, const QString &interface,
                             const QString &method, const QVariantList &arguments,
                             std::function<void(const QDBusMessage &)> answered)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    // The watcher is ours: once this object is gone, no answer is delivered.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answered = std::move(answered)](QDBusPendingCallWatcher *finished) {
                // The watcher is still emitting its signal here, so it may only be deleted later;
                // that also keeps it valid for the reply() below.
                finished->deleteLater();
                answered(finished->reply());
            });
}

void UPowerPowerSources::read(std::function<void(std::optional<PowerSourcesReading>)> done)
{
    if (!m_bus.isConnected()) {
        // Queued, so done runs after read() has returned, just as it does when calls are made.
        // Without a bus the result is an empty reading, not nothing.
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(PowerSourcesReading()); },
                                  Qt::QueuedConnection);
        return;
    }
    auto gathering = std::make_shared<Gathering>();
    gathering->done = std::move(done);
    // Held for the whole set-up, so no answer can complete the reading
    // before every question is out.
    gathering->expect();

    readPowerSaving(gathering, false);

    gathering->expect();
    ask(upower, upowerPath, propertiesInterface, QStringLiteral("GetAll"), {upower},
        [gathering](const QDBusMessage &reply) {
            gathering->settle(reply);
            gathering->onBattery = propertiesOf(reply).value(QStringLiteral("OnBattery")).toBool();
            gathering->finishOne();
        });

    gathering->expect();
    ask(upower, upowerPath, upower, QStringLiteral("EnumerateDevices"), {},
        [this, gathering](const QDBusMessage &reply) {
            gathering->settle(reply);
            // The machine's first devices: one more call for each.
            const QList<QDBusObjectPath> paths = PeerAnswer::objectPaths(PeerAnswer::firstArgument(reply));
            // The slots must exist before the device calls go out, because each handler writes
            // straight to its own index.
            gathering->devices.resize(paths.size());
            for (qsizetype index = 0; index < paths.size(); ++index) {
                // Counted before this answer's own finishOne() below: two devices add two before
                // one is taken away, so the reading waits for both.
                gathering->expect();
                ask(upower, paths[index].path(), propertiesInterface, QStringLiteral("GetAll"), {deviceInterface},
                    [gathering, index](const QDBusMessage &device) {
                        gathering->settle(device);
                        gathering->devices[index] = propertiesOf(device);
                        gathering->finishOne();
                    });
            }
            gathering->finishOne();
        });

    // A positive estimate is passed on in seconds and zero becomes -1. After an error reply
    // systemTimeRemaining keeps its initial value.
    gathering->expect();
    ask(upower, displayDevicePath, propertiesInterface, QStringLiteral("Get"),
        {deviceInterface, QStringLiteral("TimeToEmpty")}, [gathering](const QDBusMessage &reply) {
            gathering->settle(reply);
            if (const std::optional<QVariant> left = propertyOf(reply))
                gathering->reading.systemTimeRemaining = left->toLongLong() > 0 ? double(left->toLongLong()) : -1;
            gathering->finishOne();
        });

    gathering->finishOne();
}

void UPowerPowerSources::readPowerSaving(const std::shared_ptr<Gathering> &gathering, bool laterName)
{
    // The daemon's older name first, then the name it took later. It is a
    // service of its own: when it does not answer, the mode reads as off
    // and the battery reading still counts.
    const QString name = laterName ? QStringLiteral("org.freedesktop.UPower.PowerProfiles")
                                   : QStringLiteral("net.hadess.PowerProfiles");
    const QString path = laterName ? QStringLiteral("/org/freedesktop/UPower/PowerProfiles")
                                   : QStringLiteral("/net/hadess/PowerProfiles");
    gathering->expect();
    ask(name, path, propertiesInterface, QStringLiteral("Get"), {name, QStringLiteral("ActiveProfile")},
        [this, gathering, laterName](const QDBusMessage &reply) {
            // The second name is tried only when the first failed without timing out, and its call
            // is counted before this one finishes, so the reading stays open. Timeouts are not
            // passed to settle() here, which is what keeps a silent profiles daemon from
            // discarding the battery data.
            const std::optional<QVariant> profile = propertyOf(reply);
            if (!profile && !laterName && !timedOut(reply))
                readPowerSaving(gathering, true);
            else
                gathering->reading.isLowPowerModeEnabled = profile && profile->toString() == u"power-saver";
            gathering->finishOne();
        });
}
