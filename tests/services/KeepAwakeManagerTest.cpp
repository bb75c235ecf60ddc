#include "FakeClock.h"
#include "FakeIdleSleepInhibitor.h"
#include "FakePowerSources.h"
#include "MemoryPreferences.h"
#include "PlainText.h"
#include "services/KeepAwakeDuration.h"
#include "services/KeepAwakeManager.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

struct KeepAwakeFixture : testing::Test
{
    explicit KeepAwakeFixture(QJsonObject settings = {}) : preferences(std::move(settings)) {}

    std::unique_ptr<KeepAwakeManager> makeManager()
    {
        return std::make_unique<KeepAwakeManager>(preferences, clock, &inhibitor, &power);
    }

    MemoryPreferences preferences;
    FakeClock clock;
    FakeIdleSleepInhibitor inhibitor;
    FakePowerSources power;
};

using KeepAwakeManagerTest = KeepAwakeFixture;

} // namespace

TEST(KeepAwakeStoredDuration, OnlyValuesFromOneMinuteToSevenDaysAreUsed)
{
    const std::pair<QJsonValue, double> cases[] = {
        {QJsonValue(59), 3600},     {QJsonValue(604801), 3600},   {QJsonValue(QJsonValue::Undefined), 3600},
        {QJsonValue(60), 60},       {QJsonValue(604800), 604800}, {QJsonValue(QStringLiteral("abc")), 3600},
        {QJsonValue(-120), 3600},
    };
    for (const auto &[stored, expected] : cases) {
        QJsonObject settings;
        if (!stored.isUndefined())
            settings.insert(QStringLiteral("keepAwakeDuration"), stored);
        MemoryPreferences preferences(settings);
        FakeClock clock;
        KeepAwakeManager manager(preferences, clock, nullptr, nullptr);
        EXPECT_EQ(manager.configuredDuration(), expected) << stored.toVariant().toString().toStdString();
    }
}

TEST_F(KeepAwakeManagerTest, StartOnBatteryHoldsTheAssertionForTheWholeSessionAndRemembersTheDuration)
{
    power.setBattery(true, 80);
    auto manager = makeManager();
    int sessionChanges = 0;
    QObject::connect(manager.get(), &KeepAwakeManager::sessionChanged, [&sessionChanges] { ++sessionChanges; });

    manager->start(604800);

    ASSERT_TRUE(manager->isActive());
    EXPECT_EQ(manager->session()->startedAt, clock.now());
    EXPECT_EQ(manager->session()->endsAt, clock.now().addDays(7));
    EXPECT_EQ(manager->statusMessage(), u"Running on battery. Keep an eye on charge.");
    EXPECT_FALSE(manager->statusIsError());
    EXPECT_EQ(manager->configuredDuration(), 604800);
    EXPECT_EQ(preferences.value(QStringLiteral("keepAwakeDuration")).toDouble(), 604800);
    EXPECT_EQ(inhibitor.held.size(), 1);
    EXPECT_EQ(inhibitor.reasons, QStringList{u"Amvo Keep Awake"_qs});
    EXPECT_GE(sessionChanges, 1);

    power.setBattery(false, 80);
    manager->start(120);
    EXPECT_EQ(manager->statusMessage(), u"Keep Awake is running.");
    // Renewing released the first assertion before taking the second.
    EXPECT_EQ(inhibitor.released, QList<quint32>{1});
    EXPECT_EQ(inhibitor.held, QSet<quint32>{2});
}

TEST_F(KeepAwakeManagerTest, DurationsOutOfRangeAreRefusedAndLeaveARunningSessionAlone)
{
    auto manager = makeManager();
    manager->start(600);
    const KeepAwakeSession running = *manager->session();

    for (double refused : {59.0, 604801.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        manager->start(refused);
        EXPECT_EQ(manager->statusMessage(), u"Enter a duration between 1 minute and 7 days.");
        EXPECT_TRUE(manager->statusIsError());
        ASSERT_TRUE(manager->isActive());
        EXPECT_EQ(*manager->session(), running);
    }
    EXPECT_EQ(inhibitor.held.size(), 1);
    EXPECT_EQ(manager->configuredDuration(), 600);
}

TEST_F(KeepAwakeManagerTest, ARefusedAssertionLeavesNoSessionAndKeepsTheOldDuration)
{
    auto manager = makeManager();
    manager->start(600);
    inhibitor.refuse = true;

    manager->start(900);

    EXPECT_FALSE(manager->session());
    EXPECT_FALSE(manager->isActive());
    EXPECT_EQ(manager->statusMessage(), u"Amvo could not start Keep Awake.");
    EXPECT_TRUE(manager->statusIsError());
    EXPECT_TRUE(inhibitor.held.isEmpty()); // the previous session was stopped first
    EXPECT_EQ(manager->configuredDuration(), 600);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(KeepAwakeManagerTest, TheSessionEndsOnItsOwnAtItsEndAndReadsPowerMeanwhile)
{
    auto manager = makeManager();
    manager->start(95);
    const int readsAtStart = power.reads;

    clock.advance(30s);
    EXPECT_TRUE(manager->isActive());
    EXPECT_EQ(power.reads, readsAtStart + 1);
    clock.advance(60s);
    EXPECT_TRUE(manager->isActive());
    EXPECT_EQ(power.reads, readsAtStart + 3);

    clock.advance(4900ms);
    EXPECT_TRUE(manager->isActive());
    clock.advance(100ms);
    EXPECT_FALSE(manager->session());
    EXPECT_EQ(manager->statusMessage(), u"Keep Awake stopped.");
    EXPECT_TRUE(inhibitor.held.isEmpty());
    // No timer is left behind once idle.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(KeepAwakeManagerTest, StopReleasesTheAssertionAndSetsOrClearsTheMessage)
{
    auto manager = makeManager();
    manager->stop(false);
    EXPECT_EQ(manager->statusMessage(), u"Keep Awake stopped."); // harmless when idle
    EXPECT_TRUE(inhibitor.released.isEmpty());

    manager->start(600);
    manager->stop(true);
    EXPECT_FALSE(manager->session());
    EXPECT_TRUE(manager->statusMessage().isEmpty());
    EXPECT_EQ(inhibitor.released, QList<quint32>{1});
    EXPECT_EQ(clock.pendingCount(), 0);

    manager->start(600);
    manager.reset(); // the assertion never outlives the manager
    EXPECT_TRUE(inhibitor.held.isEmpty());
}

TEST_F(KeepAwakeManagerTest, AStartWaitsForItsAssertionAndAnAbandonedOneGoesBackWhenItArrives)
{
    auto manager = makeManager();
    inhibitor.holding = true;

    // Nothing is decided while logind has not answered; the controls stay
    // usable, and a second start replaces the first.
    manager->start(600);
    EXPECT_FALSE(manager->isActive());
    EXPECT_TRUE(manager->statusMessage().isEmpty());
    manager->start(900);
    ASSERT_EQ(inhibitor.waiting.size(), 2);

    inhibitor.answer(0); // the first start's: nobody wants it any more
    EXPECT_FALSE(manager->isActive());
    EXPECT_EQ(inhibitor.released, QList<quint32>{1});
    inhibitor.answer(0);
    ASSERT_TRUE(manager->isActive());
    EXPECT_EQ(manager->configuredDuration(), 900);
    EXPECT_EQ(inhibitor.held, QSet<quint32>{2});

    // Stopped while the renewal waits: its assertion is given back too.
    manager->start(1200);
    manager->stop(false);
    inhibitor.answer(0);
    EXPECT_FALSE(manager->isActive());
    EXPECT_EQ(manager->statusMessage(), u"Keep Awake stopped.");
    EXPECT_TRUE(inhibitor.held.isEmpty());

    // And when the manager itself is gone.
    manager->start(600);
    manager.reset();
    inhibitor.answer(0);
    EXPECT_TRUE(inhibitor.held.isEmpty());
}

TEST_F(KeepAwakeManagerTest, ALogindThatNeverGrantsEndsAsTheRefusal)
{
    auto manager = makeManager();
    inhibitor.holding = true;
    inhibitor.refuse = true; // what the adapter answers when the call runs out of time
    manager->start(600);
    inhibitor.answer(0);
    EXPECT_FALSE(manager->isActive());
    EXPECT_EQ(manager->statusMessage(), u"Amvo could not start Keep Awake.");
    EXPECT_TRUE(manager->statusIsError());
}

TEST_F(KeepAwakeManagerTest, PowerShowsTheLastReadingThatArrivedAndNothingBeforeTheFirst)
{
    power.holding = true;
    auto manager = makeManager();
    EXPECT_FALSE(manager->power());
    EXPECT_TRUE(manager->isConnectedToPower());

    manager->refreshPower();
    power.answer(1, FakePowerSources::battery(true, 40)); // the newer request answers first
    EXPECT_EQ(manager->power()->batteryPercent, 40);
    power.answer(0, FakePowerSources::battery(false, 90)); // older than what is shown: stale
    EXPECT_EQ(manager->power()->batteryPercent, 40);

    // A power service that never answers keeps the last known reading.
    manager->refreshPower();
    power.runOut(0);
    EXPECT_EQ(manager->power(), (KeepAwakePowerSnapshot{false, 40, std::nullopt, false}));

    // Nothing is delivered to a manager that is gone.
    manager->refreshPower();
    manager.reset();
    power.answer(0, FakePowerSources::battery(false, 90));
}

TEST_F(KeepAwakeManagerTest, TheStartsOwnReadingDecidesTheRunningMessageWhenItComesLate)
{
    power.setBattery(false, 80);
    auto manager = makeManager();
    power.holding = true;
    manager->start(600);
    EXPECT_EQ(manager->statusMessage(), u"Keep Awake is running."); // the last known reading
    power.answer(0, FakePowerSources::battery(true, 80));
    EXPECT_EQ(manager->statusMessage(), u"Running on battery. Keep an eye on charge.");

    // Later readings of the same session leave the message alone.
    manager->refreshPower();
    power.answer(0, FakePowerSources::battery(false, 80));
    EXPECT_EQ(manager->statusMessage(), u"Running on battery. Keep an eye on charge.");
}

TEST(KeepAwakeCountdown, RoundsUpAndPutsDaysInFront)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
    const KeepAwakeSession session{start, start.addDays(8)};
    const std::pair<qint64, const char *> cases[] = {
        {8 * 86400000LL - 59200, "00:01:00"},
        {7 * 86400000LL, "1d 00:00:00"},
        {86400000LL, "7d 00:00:00"},
        {8 * 86400000LL - 93784000LL, "1d 02:03:04"},
        {8 * 86400000LL + 5000, "00:00:00"},
        {8 * 86400000LL - 1, "00:00:01"},
    };
    for (const auto &[elapsedMs, expected] : cases)
        EXPECT_EQ(plain(session.countdownText(start.addMSecs(elapsedMs))), QString::fromLatin1(expected)) << expected;
}

TEST(KeepAwakePowerSnapshotText, EstimatesInMinutesAndHours)
{
    const std::pair<std::optional<double>, const char *> cases[] = {
        {30, "~1m remaining"},       {3540, "~59m remaining"},           {3600, "~1h remaining"},
        {3900, "~1h 5m remaining"},  {std::nullopt, "Battery time unavailable"}, {0, "Battery time unavailable"},
    };
    for (const auto &[estimate, expected] : cases) {
        KeepAwakePowerSnapshot snapshot;
        snapshot.isConnectedToPower = false;
        snapshot.estimatedBatteryTimeRemaining = estimate;
        EXPECT_EQ(plain(snapshot.estimatedBatteryText()), QString::fromLatin1(expected));
    }
    KeepAwakePowerSnapshot mains;
    mains.estimatedBatteryTimeRemaining = 3600;
    EXPECT_EQ(mains.estimatedBatteryText(), u"Connected to power");
}

TEST(KeepAwakePowerSnapshotReading, LaterSourcesDecideAndTheSystemEstimateFillsIn)
{
    const auto source = [](const char *state, QVariant current, QVariant maximum, QVariant minutes) {
        QVariantMap description{{QStringLiteral("Power Source State"), QString::fromLatin1(state)}};
        if (current.isValid())
            description.insert(QStringLiteral("Current Capacity"), current);
        if (maximum.isValid())
            description.insert(QStringLiteral("Max Capacity"), maximum);
        if (minutes.isValid())
            description.insert(QStringLiteral("Time to Empty"), minutes);
        return description;
    };

    PowerSourcesReading empty;
    empty.systemTimeRemaining = 1200;
    empty.isLowPowerModeEnabled = true;
    EXPECT_EQ(KeepAwakePowerSnapshot::fromReading(empty),
              (KeepAwakePowerSnapshot{true, std::nullopt, 1200.0, true}));

    PowerSourcesReading two;
    two.sources = {source("Battery Power", 47, 94, 90), source("AC Power", 1, 3, 30)};
    two.systemTimeRemaining = 999;
    EXPECT_EQ(KeepAwakePowerSnapshot::fromReading(two), (KeepAwakePowerSnapshot{true, 33, 1800.0, false}));

    PowerSourcesReading zeroTime;
    zeroTime.sources = {source("Battery Power", 1, 200, 0)};
    zeroTime.systemTimeRemaining = 700;
    EXPECT_EQ(KeepAwakePowerSnapshot::fromReading(zeroTime), (KeepAwakePowerSnapshot{false, 1, 700.0, false}));

    PowerSourcesReading unknown;
    unknown.sources = {source("Battery Power", 47, 94, QVariant()), source("Battery Power", 5.5, 10, QVariant())};
    unknown.systemTimeRemaining = -1; // still calculating
    EXPECT_EQ(KeepAwakePowerSnapshot::fromReading(unknown), (KeepAwakePowerSnapshot{false, 50, std::nullopt, false}));

    PowerSourcesReading noState;
    noState.sources = {QVariantMap{{QStringLiteral("Power Source State"), 1}}};
    EXPECT_FALSE(KeepAwakePowerSnapshot::fromReading(noState).isConnectedToPower);
}

TEST(KeepAwakeDurationParser, ReadsTheCardsFields)
{
    struct Case
    {
        const char16_t *days;
        const char16_t *hours;
        const char16_t *minutes;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {u"", u"1", u"", 3600},
        {u"8", u"", u"", std::nullopt},
        {u"7", u"0", u"1", std::nullopt},
        {u"7", u"", u"", 604800},
        {u"0", u"0", u"0", std::nullopt},
        {u"", u"", u"1", 60},
        {u"", u"\u0661", u"", 3600},      // Arabic-Indic one
        {u"", u"\u06F2", u"\u0663\u0660", 9000}, // Persian two, Arabic-Indic thirty
        {u"", u" 2 \n", u"", 7200},
        {u"", u"1.5", u"", std::nullopt},
        {u"", u"-1", u"", std::nullopt},
        {u"", u"+1", u"", std::nullopt},
        {u"", u"1 0", u"", std::nullopt},
        {u"", u"169", u"", std::nullopt},
        {u"", u"", u"10081", std::nullopt},
        {u"", u"", u"10080", 604800},
        {u"", u"99999999999999999999", u"", std::nullopt},
        {u"", u"x", u"", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeepAwakeDuration::seconds(QString::fromUtf16(c.days), QString::fromUtf16(c.hours),
                                             QString::fromUtf16(c.minutes)),
                  c.expected)
            << QString::fromUtf16(c.hours).toStdString() << "/" << QString::fromUtf16(c.minutes).toStdString();
    }
}
