// The adapters that talk to system services, built as the application builds
// them (on the default system bus), against fakes on a private bus that
// this test's command gives as the system bus.
#include "AsyncResult.h"
#include "BusServiceThread.h"
#include "platform/linux/LogindIdleSleepInhibitor.h"
#include "platform/linux/LogindWakeMonitor.h"
#include "platform/linux/UPowerPowerSources.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Answers Inhibit with a real descriptor, as a reply without a valid one would not show that the
// caller can take hold of it.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Atomic, so the test can read it whichever thread the slot is called on.
    std::atomic_int inhibitions = 0;

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &, const QString &, const QString &, const QString &)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        // The wrapper duplicates the descriptor it is given, so both originals can be closed here
        // and the reply still carries an open write end. Without the closes each call would leak
        // two descriptors.
        QDBusUnixFileDescriptor handed(ends[1]);
        ::close(ends[0]);
        ::close(ends[1]);
        // Reached only once a pipe was made, so a failed call is not counted.
        ++inhibitions;
        return handed;
    }
};

class UPowerOnBattery : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)
public:
    bool onBattery() const { return true; }

public Q_SLOTS:
    QList<QDBusObjectPath> EnumerateDevices()
    {
        // This path must match the one the battery is served under in the test, or the reader
        // would be sent to an object that is not there.
        return {QDBusObjectPath(QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0"))};
    }
};

// The properties are read over the bus by name, and their C++ types set the D-Bus types sent: uint
// goes as u, double as d, qlonglong as x. Changing a member's type changes what the reader
// receives.
class FakeBattery : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
    Q_PROPERTY(uint Type MEMBER type)
    Q_PROPERTY(bool PowerSupply MEMBER powerSupply)
    Q_PROPERTY(bool IsPresent MEMBER isPresent)
    Q_PROPERTY(double Percentage MEMBER percentage)
    Q_PROPERTY(qlonglong TimeToEmpty MEMBER timeToEmpty)
public:
    uint type = 2;
    bool powerSupply = true;
    bool isPresent = true;
    // Comes back at the end of the test as the current capacity, so the two numbers change
    // together.
    double percentage = 63;
    qlonglong timeToEmpty = 3600;
};

TEST(SystemBusWiring, TheDefaultAdaptersReachTheSystemServices)
{
    ASSERT_TRUE(QDBusConnection::systemBus().isConnected()) << "run with a private bus as the system bus";
    ASSERT_FALSE(qgetenv("DBUS_SYSTEM_BUS_ADDRESS").isEmpty());
    // The fakes claim system service names, so the test stops unless the system bus has an address
    // of its own, apart from the session's.
    ASSERT_NE(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"), qgetenv("DBUS_SESSION_BUS_ADDRESS"));

    BusServiceThread services(QDBusConnection::SystemBus);
    QDBusConnection logind = services.connect({QStringLiteral("org.freedesktop.login1")});
    // Ownership passes to the service thread; the plain pointer is kept only to read the count
    // later.
    FakeLogind *manager = services.serve(logind, QStringLiteral("/org/freedesktop/login1"), std::make_unique<FakeLogind>());
    QDBusConnection upower = services.connect({QStringLiteral("org.freedesktop.UPower")});
    services.serve(upower, QStringLiteral("/org/freedesktop/UPower"), std::make_unique<UPowerOnBattery>());
    services.serve(upower, QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0"), std::make_unique<FakeBattery>());

    // Waking: logind's PrepareForSleep(false) reaches the monitor; the same
    // words from another peer on the bus do not.
    LogindWakeMonitor wake;
    QSignalSpy woke(&wake, &SystemWakeMonitor::didWake);
    // A signal sent before the monitor is listening would be lost, as the bus does not keep
    // signals for late subscribers.
    ASSERT_TRUE(waitFor([&] { return wake.hearsLogind(); }));
    // Connected without a service name, so only the sender tells its signal from logind's.
    QDBusConnection impostor = services.connect({});
    const auto announce = [](QDBusConnection &from, bool goingToSleep) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << goingToSleep;
        return from.send(signal);
    };
    // Sent ahead of the real pair, so a monitor that ignored the sender would count two wakes by
    // the end.
    ASSERT_TRUE(announce(impostor, false));
    // Going to sleep must not count as a wake: of true and then false, only the second does.
    for (const bool goingToSleep : {true, false})
        ASSERT_TRUE(announce(logind, goingToSleep));
    ASSERT_TRUE(woke.wait(5000));
    // The condition never holds, so this just runs out its 200 ms, giving a surplus wake time to
    // arrive before the count is checked.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(woke.size(), 1);

    // Keep Awake's inhibitor and the battery reading, on their defaults.
    LogindIdleSleepInhibitor inhibitor;
    AsyncResult<quint32> acquired;
    inhibitor.acquire(QStringLiteral("test"), acquired.callback());
    // Zero stands for no answer in time, which the next check rejects along with a zero assertion.
    const quint32 assertion = acquired.wait().value_or(0);
    EXPECT_NE(assertion, 0u);
    EXPECT_EQ(manager->inhibitions.load(), 1);
    inhibitor.release(assertion);

    UPowerPowerSources sources;
    AsyncResult<std::optional<PowerSourcesReading>> read;
    sources.read(read.callback());
    // No answer and an answer without a reading both become an empty optional, and either stops
    // the test before the sources are looked at.
    const std::optional<PowerSourcesReading> reading = read.wait().value_or(std::nullopt);
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->sources.size(), 1);
    EXPECT_EQ(reading->sources[0].value(QStringLiteral("Current Capacity")), 63);
}

} // namespace

#include "SystemBusWiringTest.moc"
