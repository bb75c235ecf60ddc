/*
 * Puts fake power services on a bus through BusServiceThread, lets the adapter read them over the
 * session bus, and checks the reading that comes back. Each test serves only the objects it needs,
 * so a service can be present, absent or silent. The result passes through readOnce, which waits
 * for the callback and hands the reading on. Two tests then turn the reading into a
 * KeepAwakePowerSnapshot, to check the whole path from bus values to what the user is told.
 */
#include "AsyncResult.h"
#include "BusServiceThread.h"
#include "PlainText.h"
#include "WaitFor.h"
#include "platform/linux/PeerAnswer.h"
#include "platform/linux/UPowerPowerSources.h"
#include "services/KeepAwakePowerSnapshot.h"

#include <QDBusObjectPath>

#include <gmock/gmock.h>

namespace {

// The list is handed out as given, duplicates included, and a path in it need not have an object
// behind it. OnBattery has no setter, so a test fixes it at construction.
class FakeUPower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)
public:
    FakeUPower(bool onBattery, QList<QDBusObjectPath> devices) : m_onBattery(onBattery), m_devices(std::move(devices)) {}
    bool onBattery() const { return m_onBattery; }

public Q_SLOTS:
    QList<QDBusObjectPath> EnumerateDevices() { return m_devices; }

private:
    bool m_onBattery;
    QList<QDBusObjectPath> m_devices;
};

// The properties are bound to the public fields, so a test can change a field before it gives the
// object away, as the mains test does with isPresent.
class FakeUPowerDevice : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
    Q_PROPERTY(uint Type MEMBER type)
    Q_PROPERTY(bool PowerSupply MEMBER powerSupply)
    Q_PROPERTY(bool IsPresent MEMBER isPresent)
    Q_PROPERTY(double Percentage MEMBER percentage)
    Q_PROPERTY(qlonglong TimeToEmpty MEMBER timeToEmpty)
public:
    FakeUPowerDevice(uint kind, bool supply, double percent, qlonglong toEmpty)
        : type(kind), powerSupply(supply), percentage(percent), timeToEmpty(toEmpty)
    {
    }
    // UPower's own numbering of device kinds: 1 is line power, 2 a battery, 3 a UPS and 5 a mouse.
    uint type;
    bool powerSupply;
    bool isPresent = true;
    double percentage;
    // In seconds, while the reading gives a source's time in minutes: 5400 here becomes 90 there.
    qlonglong timeToEmpty;
};

class FakePowerProfiles : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile MEMBER activeProfile)
public:
    explicit FakePowerProfiles(QString profile) : activeProfile(std::move(profile)) {}
    QString activeProfile;
};

const QString devices = QStringLiteral("/org/freedesktop/UPower/devices/");

using Answer = std::optional<PowerSourcesReading>;

// The time a call has where every service answers: long enough for a busy
// machine, since it is never waited out.
constexpr int answeredInTimeMs = 30000;
// Where a service never answers the reading waits its calls out, so they
// have less; still far above what a service that does answer takes.
constexpr int hungCallMs = 3000;

// What one reading answers; the adapter never answers before it returns.
Answer readOnce(UPowerPowerSources &sources)
{
    // Answer is itself an optional, so two kinds of nothing can come back: no callback at all,
    // which fails the expectation below, and a callback without a reading, which is a valid
    // result. Both leave here as nullopt.
    AsyncResult<Answer> result;
    sources.read(result.callback());
    EXPECT_EQ(result.calls(), 0);
    // A minute at most, well over any call limit the tests give the adapter, so calls that run out
    // still end in an answer before this wait does.
    const std::optional<Answer> &answer = result.wait(2 * answeredInTimeMs);
    EXPECT_TRUE(answer.has_value()) << "no answer at all";
    return answer.value_or(Answer());
}

} // namespace

TEST(UPowerPowerSources, BatteriesThatPowerTheMachineBecomeSources)
{
    // Declared before the adapter and so destroyed after it: the services are still there for as
    // long as the adapter exists.
    BusServiceThread services;
    QDBusConnection upower = services.connect({u"org.freedesktop.UPower"_qs, u"net.hadess.PowerProfiles"_qs});
    services.serve(upower, u"/org/freedesktop/UPower"_qs,
                   std::make_unique<FakeUPower>(
                       true, QList<QDBusObjectPath>{QDBusObjectPath(devices + u"line_power_AC"),
                                                    QDBusObjectPath(devices + u"battery_BAT0"),
                                                    QDBusObjectPath(devices + u"mouse_dev_1")}));
    services.serve(upower, devices + u"line_power_AC", std::make_unique<FakeUPowerDevice>(1, true, 0, 0));
    services.serve(upower, devices + u"battery_BAT0", std::make_unique<FakeUPowerDevice>(2, true, 47.4, 5400));
    services.serve(upower, devices + u"mouse_dev_1", std::make_unique<FakeUPowerDevice>(5, false, 10, 0));
    // Not in the enumerated list, yet its time is the one expected as systemTimeRemaining. It
    // differs from the battery's 5400 on purpose of telling the two apart.
    services.serve(upower, devices + u"DisplayDevice", std::make_unique<FakeUPowerDevice>(2, true, 47.4, 5000));
    services.serve(upower, u"/net/hadess/PowerProfiles"_qs, std::make_unique<FakePowerProfiles>(u"power-saver"_qs));

    UPowerPowerSources sources(QDBusConnection::sessionBus(), answeredInTimeMs);
    const Answer answer = readOnce(sources);
    ASSERT_TRUE(answer);
    const PowerSourcesReading &reading = *answer;

    // Of the three listed devices one is left: line power is no battery, and the mouse does not
    // power the machine.
    ASSERT_EQ(reading.sources.size(), 1);
    EXPECT_EQ(reading.sources[0].value(u"Power Source State"_qs), u"Battery Power"_qs);
    EXPECT_EQ(reading.sources[0].value(u"Current Capacity"_qs), 47);
    EXPECT_EQ(reading.sources[0].value(u"Max Capacity"_qs), 100);
    EXPECT_EQ(reading.sources[0].value(u"Time to Empty"_qs), 90);
    EXPECT_EQ(reading.systemTimeRemaining, 5000);
    EXPECT_TRUE(reading.isLowPowerModeEnabled);

    const KeepAwakePowerSnapshot snapshot = KeepAwakePowerSnapshot::fromReading(reading);
    // The estimate comes from the battery's 90 minutes, 90 * 60 = 5400 seconds, and not from the
    // 5000 of the display device.
    EXPECT_EQ(snapshot, (KeepAwakePowerSnapshot{false, 47, 5400.0, true}));
    EXPECT_EQ(plain(snapshot.estimatedBatteryText()), u"~1h 30m remaining");
}

TEST(UPowerPowerSources, ADesktopOnMainsWithoutBatteriesReadsAsMains)
{
    BusServiceThread services;
    QDBusConnection upower = services.connect({u"org.freedesktop.UPower"_qs});
    services.serve(upower, u"/org/freedesktop/UPower"_qs,
                   std::make_unique<FakeUPower>(false, QList<QDBusObjectPath>{QDBusObjectPath(devices + u"ups_1")}));
    // A UPS would count as a source by its kind and its PowerSupply; being absent is what keeps it
    // out of the reading.
    auto ups = std::make_unique<FakeUPowerDevice>(3, true, 100, 0);
    ups->isPresent = false;
    services.serve(upower, devices + u"ups_1", std::move(ups));

    UPowerPowerSources sources(QDBusConnection::sessionBus(), answeredInTimeMs);
    const Answer reading = readOnce(sources);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->sources.isEmpty());
    EXPECT_FALSE(reading->isLowPowerModeEnabled);
    EXPECT_EQ(KeepAwakePowerSnapshot::fromReading(*reading), KeepAwakePowerSnapshot{});
}

TEST(UPowerPowerSources, AServiceListingAHugeCrowdOfDevicesIsAskedAboutTheFirstOnes)
{
    BusServiceThread services;
    QDBusConnection upower = services.connect({u"org.freedesktop.UPower"_qs});
    // The same path 100000 times, so one served device answers for all of them.
    const QList<QDBusObjectPath> crowd(100000, QDBusObjectPath(devices + u"battery_BAT0"));
    services.serve(upower, u"/org/freedesktop/UPower"_qs, std::make_unique<FakeUPower>(true, crowd));
    services.serve(upower, devices + u"battery_BAT0", std::make_unique<FakeUPowerDevice>(2, true, 47.4, 5400));

    UPowerPowerSources sources(QDBusConnection::sessionBus(), answeredInTimeMs);
    const Answer reading = readOnce(sources);
    ASSERT_TRUE(reading);
    // Repeated paths are not merged: each of the first listEntries entries gives a source of its
    // own.
    EXPECT_EQ(reading->sources.size(), PeerAnswer::listEntries);
}

TEST(UPowerPowerSources, NothingToReadWithoutTheServices)
{
    UPowerPowerSources sources(QDBusConnection::sessionBus(), answeredInTimeMs);
    const Answer reading = readOnce(sources);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->sources.isEmpty());
    // Zero and negative values both mean that no remaining time is known.
    EXPECT_LE(reading->systemTimeRemaining, 0);
    EXPECT_FALSE(reading->isLowPowerModeEnabled);
}

TEST(UPowerPowerSources, AServiceThatNeverAnswersGivesNoReadingOnceTheCallsRunOut)
{
    BusServiceThread services;
    SilentBusObject *silent = services.serveSilently(services.connect({u"org.freedesktop.UPower"_qs}));
    UPowerPowerSources sources(QDBusConnection::sessionBus(), 300);
    // A service that is absent gives an empty reading, one that hangs gives none, so a caller can
    // tell "no batteries" from "could not find out".
    EXPECT_EQ(readOnce(sources), std::nullopt);
    // A call can run out before the service's thread has even taken it.
    EXPECT_TRUE(waitFor([silent] { return silent->calls.load() >= 3; })) << silent->calls.load();
}

TEST(UPowerPowerSources, AHungProfilesDaemonOnlyCostsThePowerSavingMode)
{
    BusServiceThread services;
    services.serveSilently(services.connect({u"net.hadess.PowerProfiles"_qs}));
    QDBusConnection upower = services.connect({u"org.freedesktop.UPower"_qs});
    services.serve(upower, u"/org/freedesktop/UPower"_qs,
                   std::make_unique<FakeUPower>(true, QList<QDBusObjectPath>{QDBusObjectPath(devices + u"battery_BAT0")}));
    services.serve(upower, devices + u"battery_BAT0", std::make_unique<FakeUPowerDevice>(2, true, 80, 0));
    // The profiles call is waited out in full here, which is why the shorter limit is used.
    UPowerPowerSources sources(QDBusConnection::sessionBus(), hungCallMs);
    const Answer reading = readOnce(sources);
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->sources.size(), 1);
    EXPECT_EQ(reading->sources[0].value(u"Current Capacity"_qs), 80);
    EXPECT_FALSE(reading->isLowPowerModeEnabled);
}

TEST(UPowerPowerSources, AReadingStillOutWhenTheAdapterGoesIsNeverDelivered)
{
    BusServiceThread services;
    services.serveSilently(services.connect({u"org.freedesktop.UPower"_qs}));
    auto sources = std::make_unique<UPowerPowerSources>(QDBusConnection::sessionBus(), 200);
    int answers = 0;
    sources->read([&answers](Answer) { ++answers; });
    // Destroyed with its calls still unanswered, since the silent service holds them open.
    sources.reset();
    // Well past the calls' time limit: nothing may arrive.
    waitFor([] { return false; }, 800);
    EXPECT_EQ(answers, 0);
}

#include "UPowerPowerSourcesTest.moc"
