// The prayers module against a prayer-times server on 127.0.0.1, and the
// remote message delivery against a feed there.
#include "state/AppState.h"

#include "AppStateTestAccess.h"
#include "FakePlatform.h"
#include "LoopbackHttpServer.h"
#include "WaitFor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Access = AppStateTestAccess;

// The fake clock starts on 2 March 2026 at 09:00 UTC; the test runs in UTC.
const QString dayPath = QStringLiteral("/v1/timingsByCity/02-03-2026");

// Only Fajr can be changed, so a test can tell two answers apart by it or spoil that one time.
// Each default time carries an explicit +00:00 offset, so it names the same instant whatever the
// zone it is read in.
QByteArray timings(const QString &fajr = QStringLiteral("2026-03-02T04:50:00+00:00"))
{
    const QJsonObject times{
        {"Fajr", fajr},
        {"Sunrise", "2026-03-02T06:10:00+00:00"},
        {"Dhuhr", "2026-03-02T12:05:00+00:00"},
        {"Asr", "2026-03-02T15:20:00+00:00"},
        {"Maghrib", "2026-03-02T18:00:00+00:00"},
        {"Isha", "2026-03-02T19:30:00+00:00"},
    };
    return QJsonDocument(QJsonObject{{"code", 200}, {"data", QJsonObject{{"timings", times}}}}).toJson();
}

// The location is looked up on each call and must match where the state saves. Tests call settle()
// before they look at a file here, so that a pending write has finished.
QString storeFile(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Amvo/" + name + u".json";
}

// A started AppState wired to the loopback server, with one good answer routed for the first day.
// Starting sends no request by itself, so the request counts in the tests begin at zero.
struct Prayers
{
    Prayers()
    {
        server.route(dayPath, {200, timings()});
        // The state has to point at the loopback server before start(), so that nothing it fetches
        // can go elsewhere.
        Access::usePrayerTimesServer(state, server.baseUrl());
        platform.notificationCenter.answersWithPendingAtQuery = true;
        state.start();
        platform.notificationCenter.answerAll();
    }
    // Counts every request the server has received, whatever its path. Tests compare two readings
    // to show that a call fetched nothing.
    qsizetype requests() const { return server.requests().size(); }
    // Returns at once when no fetch is marked as running, so call it after the refresh that sets
    // the flag. On a timeout ASSERT_TRUE leaves only this helper and the calling test goes on.
    void waitUntilLoaded() { ASSERT_TRUE(waitFor([&] { return !state.isLoadingPrayers(); })); }
    // Needs a held day, since the optional is dereferenced unchecked. A name the day lacks gives a
    // default PrayerTime, not a failure.
    PrayerTime timeOf(PrayerName name) const
    {
        for (const PrayerTime &time : state.prayerDay()->times) {
            if (time.name == name)
                return time;
        }
        return {};
    }

    // The state is built from the platform's ports, so the platform must be declared first.
    // Members are destroyed in reverse, which takes the state down before the platform and the
    // server.
    LoopbackHttpServer server;
    FakePlatform platform;
    AppState state{platform.ports()};
};

TEST(AppStatePrayersTest, AMissingDayIsFetchedSavedAndPlanned)
{
    Prayers prayers;
    // The flag and the message are set before this call returns, so the checks below need no wait.
    prayers.state.refreshPrayerTimesIfNeeded();
    EXPECT_TRUE(prayers.state.isLoadingPrayers());
    EXPECT_EQ(prayers.state.prayerStatusMessage(), u"Refreshing...");
    EXPECT_EQ(prayers.state.prayerStatusTint(), StatusTint::secondary);
    prayers.waitUntilLoaded();
    ASSERT_TRUE(prayers.state.prayerDay());
    EXPECT_EQ(prayers.state.prayerDay()->dateID, u"2026-03-02");
    EXPECT_EQ(prayers.state.prayerStatusMessage(), u"Updated");
    EXPECT_EQ(prayers.state.prayerStatusTint(), StatusTint::success);
    // No switch was stored for sunrise, so this is its default: off.
    EXPECT_FALSE(prayers.timeOf(PrayerName::sunrise).notificationsEnabled);
    AppStateTestAccess::settle(prayers.state);
    EXPECT_TRUE(QFile::exists(storeFile(QStringLiteral("prayerDay"))));
    // Planning queries the notification center first. The fake holds its answers until told to
    // give them, so the pending list is read after this.
    prayers.platform.notificationCenter.answerAll();
    QStringList pending = prayers.platform.notificationCenter.pendingIdentifiers();
    // Sorted because the order in which requests were added is not what is checked.
    pending.sort();
    EXPECT_EQ(pending, QStringList({"prayer-asr", "prayer-dhuhr", "prayer-isha", "prayer-maghrib"}))
        << "fajr has passed, sunrise is off";

    // Today's day is held: nothing more, even for another city.
    prayers.state.updatePrayerLocation(QStringLiteral("Cairo"), QStringLiteral("Egypt"));
    // Changing the location fetches on its own. That request must be over and counted before the
    // checks that nothing more is sent.
    prayers.waitUntilLoaded();
    const qsizetype afterLocation = prayers.requests();
    prayers.state.refreshPrayerTimesIfNeeded();
    // 09:00 plus 14 hours is 23:00 on the same date, so the held day is still today's and no
    // request is due.
    prayers.platform.clock.setNow(prayers.platform.clock.now().addSecs(3600 * 14));
    prayers.state.refreshPrayerTimesIfNeeded();
    EXPECT_FALSE(prayers.state.isLoadingPrayers());
    EXPECT_EQ(prayers.requests(), afterLocation);

    // Just after midnight the day held is yesterday's.
    prayers.server.route(QStringLiteral("/v1/timingsByCity/03-03-2026"), {200, timings()});
    prayers.platform.clock.setNow(QDateTime(QDate(2026, 3, 3), QTime(0, 0, 30), QTimeZone::utc()));
    prayers.state.refreshPrayerTimesIfNeeded();
    prayers.waitUntilLoaded();
    // The routed body still holds the times of 2 March, so the path is what shows which day was
    // asked for.
    EXPECT_EQ(prayers.server.requests().last().path, u"/v1/timingsByCity/03-03-2026");
}

// An unforced refresh is ignored while another runs, so two calls make one request. Forced ones
// are each sent, which brings the total to 1 + 2 = 3.
TEST(AppStatePrayersTest, OneFetchAtATimeUnlessForced)
{
    Prayers prayers;
    prayers.state.refreshPrayerTimes(false);
    prayers.state.refreshPrayerTimes(false);
    prayers.waitUntilLoaded();
    // The condition is never true, so this waits out the full time and gives an unwanted second
    // request the chance to arrive.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(prayers.requests(), 1);

    prayers.state.refreshPrayerTimes(true);
    prayers.state.refreshPrayerTimes(true);
    // The count alone is not enough: the third request can have reached the server while its
    // answer is still on the way.
    ASSERT_TRUE(waitFor([&] { return prayers.requests() == 3 && !prayers.state.isLoadingPrayers(); }));
}

TEST(AppStatePrayersTest, TheSwitchesOutliveEveryDay)
{
    Prayers prayers;
    // Stored before any day is held.
    prayers.state.setPrayerNotificationEnabled(false, PrayerTime{PrayerName::asr, {}, true});
    // The switch is stored under the prayer's name, so a PrayerTime without a date will do here.
    prayers.state.setPrayerNotificationEnabled(true, PrayerTime{PrayerName::sunrise, {}, false});
    EXPECT_FALSE(prayers.state.prayerDay());
    AppStateTestAccess::settle(prayers.state);
    QFile stored(storeFile(QStringLiteral("prayerNotificationStates")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Only the two prayers that were switched are in the file. The others are left out and keep
    // their defaults.
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object(), QJsonObject({{"asr", false}, {"sunrise", true}}));

    prayers.state.refreshPrayerTimes(true);
    prayers.waitUntilLoaded();
    // The stored switches are laid over the fetched day: asr goes off, sunrise goes on against its
    // default, and dhuhr, never switched, stays on.
    EXPECT_FALSE(prayers.timeOf(PrayerName::asr).notificationsEnabled);
    EXPECT_TRUE(prayers.timeOf(PrayerName::sunrise).notificationsEnabled);
    EXPECT_TRUE(prayers.timeOf(PrayerName::dhuhr).notificationsEnabled);
    EXPECT_FALSE(prayers.state.prayerNotificationEnabled(prayers.timeOf(PrayerName::asr)));
}

TEST(AppStatePrayersTest, AFailedFetchKeepsTheDayAndShowsTheError)
{
    Prayers prayers;
    prayers.state.refreshPrayerTimes(true);
    prayers.waitUntilLoaded();
    // A copy, so that the comparisons below are with the day as it was before the first failure.
    const PrayerDay held = *prayers.state.prayerDay();

    // The cases fail at different stages: the status, the JSON, a missing entry and the times
    // themselves. In the last one Fajr is a bare 05:12 and the others lose their offset, so
    // 06:10:00+00:00 becomes 06:10:00.
    const struct
    {
        const char *name;
        LoopbackHttpServer::Answer answer;
    } failures[] = {
        {"server error", {500, "oops"}},
        {"not JSON", {200, "<html>"}},
        {"a time missing", {200, R"({"data":{"timings":{"Fajr":"2026-03-02T04:50:00+00:00"}}})"}},
        {"nothing parses", {200, timings(QStringLiteral("05:12")).replace("+00:00", "")}},
    };
    for (const auto &failure : failures) {
        prayers.server.route(dayPath, failure.answer);
        prayers.state.refreshPrayerTimes(true);
        prayers.waitUntilLoaded();
        // The optional is compared with a plain value, so a day that was cleared fails this as
        // well as one that was changed.
        EXPECT_EQ(prayers.state.prayerDay(), held) << failure.name;
        EXPECT_EQ(prayers.state.prayerStatusTint(), StatusTint::failure) << failure.name;
        EXPECT_FALSE(prayers.state.prayerStatusMessage().isEmpty()) << failure.name;
    }
}

TEST(AppStatePrayersTest, HidingWhileAFetchRuns)
{
    Prayers prayers;
    prayers.state.refreshPrayerTimes(true);
    prayers.state.setRailModule(RailModule::prayers, false);
    prayers.state.setIsLoadingPrayers(true); // as if the request were still under way
    // With the flag set again, this returns only once the late answer has been handled and has
    // cleared it. Without that the checks could run before the answer came.
    prayers.waitUntilLoaded();
    EXPECT_FALSE(prayers.state.prayerDay()) << "a day that arrives hidden is dropped";
    EXPECT_TRUE(prayers.state.prayerStatusMessage().isEmpty());

    // An error that arrives hidden is still shown.
    prayers.state.setRailModule(RailModule::prayers, true);
    prayers.waitUntilLoaded(); // the first load of a shown module
    // The failing answer is routed only after that load is over; otherwise the load itself could
    // receive the 500.
    prayers.server.route(dayPath, {500, "oops"});
    prayers.state.refreshPrayerTimes(true);
    prayers.state.setRailModule(RailModule::prayers, false);
    prayers.state.setIsLoadingPrayers(true);
    prayers.waitUntilLoaded();
    EXPECT_EQ(prayers.state.prayerStatusTint(), StatusTint::failure);

    // Hidden, nothing starts.
    const qsizetype requests = prayers.requests();
    // Forcing gets past a fetch that is already running, but not past a hidden module.
    prayers.state.refreshPrayerTimes(true);
    prayers.state.refreshPrayerTimesIfNeeded();
    EXPECT_FALSE(prayers.state.isLoadingPrayers());
    EXPECT_EQ(prayers.requests(), requests);
}

TEST(AppStatePrayersTest, UpcomingPrayer)
{
    Prayers prayers;
    prayers.state.refreshPrayerTimes(true);
    prayers.waitUntilLoaded();
    // A prayer is upcoming only while its time is strictly later than now: at 12:05 exactly dhuhr
    // is over and asr is next. Sunrise counts although its notification is off. From 19:30 on
    // there is none, as the search does not go on to the next day.
    const struct
    {
        QTime at;
        std::optional<PrayerName> next;
    } cases[] = {
        {QTime(5, 0), PrayerName::sunrise},
        {QTime(12, 0), PrayerName::dhuhr},
        {QTime(12, 5), PrayerName::asr},
        {QTime(19, 29, 59), PrayerName::isha},
        {QTime(19, 30), std::nullopt},
        {QTime(23, 0), std::nullopt},
    };
    for (const auto &c : cases) {
        // Only the clock moves; the same held day answers every case without another fetch.
        prayers.platform.clock.setNow(QDateTime(QDate(2026, 3, 2), c.at, QTimeZone::utc()));
        const std::optional<PrayerTime> next = prayers.state.upcomingPrayer();
        EXPECT_EQ(next.has_value(), c.next.has_value()) << c.at.toString().toStdString();
        // A mismatch in presence is already reported above, so the names are compared only when
        // both exist.
        if (next && c.next) {
            EXPECT_EQ(next->name, *c.next) << c.at.toString().toStdString();
        }
    }
}

TEST(AppStatePrayersTest, UpdatingTheLocation)
{
    Prayers prayers;
    // Blanks and line breaks around the city are trimmed before it is kept, sent and saved.
    prayers.state.updatePrayerLocation(QStringLiteral("  Cairo \n"), QStringLiteral("Egypt"));
    EXPECT_EQ(prayers.state.prayerSettings().city, u"Cairo");
    EXPECT_EQ(prayers.state.prayerSettings().country, u"Egypt");
    EXPECT_EQ(prayers.state.prayerSettings().method, 4);
    prayers.waitUntilLoaded();
    // Exactly one request: the update starts the fetch itself, with no separate refresh.
    ASSERT_EQ(prayers.requests(), 1);
    const QUrlQuery query(prayers.server.requests()[0].rawQuery);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("city")), u"Cairo");
    AppStateTestAccess::settle(prayers.state);
    QFile stored(storeFile(QStringLiteral("prayerSettings")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object().value(QStringLiteral("city")).toString(), u"Cairo");

    // A city of blanks or an empty country refuses the whole update. Giza is not taken either,
    // although only its country is missing.
    prayers.state.updatePrayerLocation(QStringLiteral("  "), QStringLiteral("Egypt"));
    prayers.state.updatePrayerLocation(QStringLiteral("Giza"), QString());
    EXPECT_EQ(prayers.state.prayerSettings().city, u"Cairo");

    prayers.state.setRailModule(RailModule::prayers, false);
    // While hidden the new place is kept for later, but no fetch starts. The count of 1 also
    // covers the two refused updates above.
    prayers.state.updatePrayerLocation(QStringLiteral("Medina"), QStringLiteral("Saudi Arabia"));
    EXPECT_EQ(prayers.state.prayerSettings().city, u"Medina");
    EXPECT_FALSE(prayers.state.isLoadingPrayers());
    EXPECT_EQ(prayers.requests(), 1);
}

// MARK: Remote messages

QByteArray message(const char *id, std::optional<int> minimumBuild = std::nullopt)
{
    // Without a minimum build the key is left out altogether, not written as null or 0.
    QJsonObject object{{"id", id}, {"title", "Hello"}, {"body", "A new feature is here."}};
    if (minimumBuild)
        object.insert(QStringLiteral("minimumBuild"), *minimumBuild);
    return QJsonDocument(object).toJson();
}

// A state that reads its remote messages from the loopback server. It is not started: the tests
// call the check themselves, so each request comes from a call they made.
struct Feed
{
    explicit Feed(QString build = QStringLiteral("42"))
    {
        server.route(QStringLiteral("/feed.json"), {200, message("m1")});
        Access::useRemoteMessageFeed(state, server.url(QStringLiteral("/feed.json")), std::move(build));
    }
    // The ids the state has recorded in the preferences. A key that was never written reads as an
    // empty list.
    QStringList delivered() const
    {
        return platform.preferences.stringList(QStringLiteral("deliveredRemoteAppMessageIDs")).value_or(QStringList());
    }
    qsizetype requests() const { return server.requests().size(); }
    // A forced look, waited for until its answer has been handled: until
    // what it should bring about holds, or a while when it should bring
    // about nothing.
    void look(const std::function<bool()> &handled = {})
    {
        // Earlier looks leave their requests on the server, so the wait is for one more than
        // before, not for a fixed number.
        const qsizetype before = requests();
        state.checkRemoteMessageIfNeeded(true);
        ASSERT_TRUE(waitFor([&] { return requests() > before; }));
        if (handled)
            ASSERT_TRUE(waitFor(handled));
        else
            waitFor([] { return false; }, 150);
    }
    // Counts the requests handed to the notification center, including those it refused.
    qsizetype shown() const { return platform.notificationCenter.delivered.size(); }

    LoopbackHttpServer server;
    FakePlatform platform;
    AppState state{platform.ports()};
};

TEST(AppStatePrayersTest, ARemoteMessageIsShownOnceAndOnlyAfterItWasTaken)
{
    Feed feed;
    feed.platform.preferences.setValue(QStringLiteral("deliveredRemoteAppMessageIDs"), QJsonArray{"old"});
    feed.platform.notificationCenter.acceptsRequests = false;
    // The refused request still lands in the fake's list, so a count of 1 shows that the message
    // was tried.
    feed.look([&feed] { return feed.shown() == 1; });
    EXPECT_EQ(feed.delivered(), QStringList({"old"})) << "refused: nothing recorded";

    feed.platform.notificationCenter.acceptsRequests = true;
    // Waits for the record and not for the notification, because the id is written only after the
    // request was accepted.
    feed.look([&feed] { return feed.delivered().size() == 2; });
    ASSERT_EQ(feed.shown(), 2);
    // Index 0 is the refused attempt; index 1 is the one that was accepted.
    const NotificationRequest &shown = feed.platform.notificationCenter.delivered[1];
    EXPECT_EQ(shown.title, u"Hello");
    EXPECT_EQ(shown.body, u"A new feature is here.");
    EXPECT_TRUE(shown.playsSound);
    EXPECT_EQ(feed.delivered(), QStringList({"old", "m1"}));

    // The look is forced, so the interval cannot be what holds the message back; only the recorded
    // id can.
    feed.look();
    EXPECT_EQ(feed.shown(), 2) << "recorded: never again";
}

TEST(AppStatePrayersTest, TheFeedIsLookedAtEverySixHours)
{
    Feed feed;
    feed.look();
    // The forced look above stamped the time too, so this unforced one is not yet due.
    feed.state.checkRemoteMessageIfNeeded(false);
    // Six hours are 21600 seconds. At exactly that age the feed is not yet due; one second more
    // makes it so.
    feed.platform.clock.advance(21600s);
    feed.state.checkRemoteMessageIfNeeded(false);
    waitFor([] { return false; }, 150);
    EXPECT_EQ(feed.requests(), 1);
    feed.platform.clock.advance(1s);
    feed.state.checkRemoteMessageIfNeeded(false);
    ASSERT_TRUE(waitFor([&] { return feed.requests() == 2; }));

    // No feed: stamped all the same, nothing fetched.
    Access::useRemoteMessageFeed(feed.state, std::nullopt, QStringLiteral("42"));
    feed.state.checkRemoteMessageIfNeeded(true);
    waitFor([] { return false; }, 150);
    EXPECT_EQ(feed.requests(), 2);
}

TEST(AppStatePrayersTest, ADottedBuildCountsAsBuildZero)
{
    // The message asks for build 1. Text that is no whole number counts as 0, and so does
    // 99999999999, which does not fit an int, so both fall short. +7 reads as 7, and a build equal
    // to the minimum is enough.
    const struct
    {
        const char *build;
        bool shown;
    } cases[] = {{"1.2.3", false}, {"Unknown", false}, {"+7", true}, {"99999999999", false}, {"1", true}};
    for (const auto &c : cases) {
        // A new feed for each case, so that an id recorded by one cannot keep the message from the
        // next.
        Feed feed(QString::fromLatin1(c.build));
        feed.server.route(QStringLiteral("/feed.json"), {200, message("m2", 1)});
        if (c.shown)
            feed.look([&feed] { return feed.shown() == 1; });
        else
            feed.look();
        EXPECT_EQ(feed.shown(), c.shown ? 1 : 0) << c.build;
    }
}

} // namespace

TEST(AppStatePrayersTest, OnlyTheLatestOfOverlappingFetchesCounts)
{
    Prayers prayers;
    // The first fetch's answer is slow and would come last.
    LoopbackHttpServer::Answer slow{200, timings(QStringLiteral("2026-03-02T04:41:00+00:00"))};
    slow.delayMilliseconds = 400;
    prayers.server.route(dayPath, slow);
    prayers.state.refreshPrayerTimes(true);
    // The first request must have reached the server before the route changes, or it would get the
    // quick answer as well.
    ASSERT_TRUE(waitFor([&] { return prayers.requests() == 1; }));
    prayers.server.route(dayPath, {200, timings(QStringLiteral("2026-03-02T04:52:00+00:00"))});
    prayers.state.updatePrayerLocation(QStringLiteral("Cairo"), QStringLiteral("Egypt"));
    ASSERT_TRUE(waitFor([&] { return prayers.requests() == 2; }));
    prayers.waitUntilLoaded();
    // Long enough for the slow answer to arrive and be dropped.
    waitFor([] { return false; }, 800);
    EXPECT_FALSE(prayers.state.isLoadingPrayers());
    ASSERT_TRUE(prayers.state.prayerDay());
    // 04:52 comes from the second answer. The slow one says 04:41 and would show here if it were
    // still taken.
    EXPECT_EQ(prayers.timeOf(PrayerName::fajr).date, QDateTime(QDate(2026, 3, 2), QTime(4, 52), QTimeZone::utc()));
    EXPECT_EQ(prayers.state.prayerStatusMessage(), u"Updated");
}
