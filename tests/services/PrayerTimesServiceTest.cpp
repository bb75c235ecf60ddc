/*
 * Runs the prayer times service against an HTTP server on the loopback interface and checks what
 * it asks for, what it decodes and how it reports failure. Tests that need an answer register it
 * under a day's path, then fetch() sends the request and waits for the outcome the callback
 * delivers. The default date, the path and the sample timings all describe 5 March 2024 in Riyadh,
 * so they have to change together. Two tests send nothing and look only at how a moment is turned
 * into a calendar day.
 */
#include "services/PrayerTimesService.h"

#include "AsyncResult.h"
#include "FakeClock.h"
#include "LoopbackHttpServer.h"
#include "platform/linux/network/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The test runs in Asia/Riyadh (UTC+3, no daylight saving).
QDateTime riyadh(int year, int month, int day, int hour, int minute)
{
    // The zone is part of the value, so the moment is the same whatever zone the machine is set
    // to: 12:00 here is 09:00 UTC.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Asia/Riyadh"));
}

// Wraps the timings in the "data" object of the answer. A key equal to skip is left out
// altogether, which is a different case from a key whose text cannot be read: the first is
// expected to fail decoding, the second only shortens the day.
QByteArray answerWith(const QMap<QString, QString> &timings, const QString &skip = {})
{
    QJsonObject object;
    for (auto timing = timings.cbegin(); timing != timings.cend(); ++timing) {
        if (timing.key() != skip)
            object.insert(timing.key(), timing.value());
    }
    const QJsonObject data{{QStringLiteral("timings"), object},
                           {QStringLiteral("meta"), QJsonObject{{QStringLiteral("timezone"), QStringLiteral("Asia/Riyadh")}}}};
    // The code inside the body stays 200 even when a test serves the body with HTTP status 400,
    // 404 or 500, so in those cases only the HTTP status can cause the failure.
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("data"), data}}).toJson();
}

// QMap sorts by key, so Asr comes before Fajr here. The prayer order that the tests expect must
// therefore come from the service and not from the answer.
const QMap<QString, QString> fullDay{
    {QStringLiteral("Fajr"), QStringLiteral("2024-03-05T05:12:00+03:00")},
    {QStringLiteral("Sunrise"), QStringLiteral("2024-03-05T06:29:00+03:00")},
    {QStringLiteral("Dhuhr"), QStringLiteral("2024-03-05T12:29:00+03:00")},
    {QStringLiteral("Asr"), QStringLiteral("2024-03-05T15:50:00+03:00")},
    {QStringLiteral("Maghrib"), QStringLiteral("2024-03-05T18:28:00+03:00")},
    {QStringLiteral("Isha"), QStringLiteral("2024-03-05T19:58:00+03:00")},
};

// The path writes the day first, 05-03-2024, while the dateID of the result writes the year first,
// 2024-03-05.
const QString dayPath = QStringLiteral("/v1/timingsByCity/05-03-2024");

class PrayerTimesServiceTest : public testing::Test
{
protected:
    // Waits for the callback, so tests can read like straight-line code. If no outcome arrives,
    // the test is marked as failed but goes on, and an invalidURL error is returned so that the
    // caller still has something to inspect.
    PrayerTimesService::Outcome fetch(const QDateTime &date = riyadh(2024, 3, 5, 12, 0))
    {
        AsyncResult<PrayerTimesService::Outcome> result;
        service.fetchPrayerDay(settings, date, result.callback());
        std::optional<PrayerTimesService::Outcome> &outcome = result.wait();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(PrayerTimesService::Outcome(PrayerTimesError::invalidURL));
    }

    // The order of these members matters: the service is built from the network, the clock and the
    // server's address, so they come before it, and it is destroyed before them.
    LoopbackHttpServer server;
    QNetworkAccessManager access;
    QtHttpClient network{access};
    FakeClock clock;
    PrayerTimesService service{&network, clock, server.baseUrl()};
    PrayerSettings settings{QStringLiteral("Makkah"), QStringLiteral("Saudi Arabia"), 4};
};

TEST_F(PrayerTimesServiceTest, FullDayGivesSixTimesForTheRequestedLocalDay)
{
    // The route is the bare path. The query is compared separately below, on the request as the
    // server recorded it.
    server.route(dayPath, {200, answerWith(fullDay)});

    PrayerTimesService::Outcome outcome = fetch();

    ASSERT_TRUE(outcome.ok()) << outcome.errorDescription().toStdString();
    const QList<LoopbackHttpServer::Request> requests = server.requests();
    // Exactly one request is expected, and the check must stop the test here because requests[0]
    // is read next.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, dayPath);
    EXPECT_EQ(requests[0].rawQuery, QStringLiteral("city=Makkah&country=Saudi%20Arabia&method=4&iso8601=true"));

    const PrayerDay &day = outcome.value();
    EXPECT_EQ(day.dateID, QStringLiteral("2024-03-05"));
    EXPECT_EQ(day.city, settings.city);
    EXPECT_EQ(day.country, settings.country);
    EXPECT_EQ(day.method, 4);
    // The fake clock is not advanced in this test, so the two times can be compared exactly.
    EXPECT_EQ(day.fetchedAt, clock.now());
    ASSERT_EQ(day.times.size(), 6);
    const PrayerName order[] = {PrayerName::fajr, PrayerName::sunrise, PrayerName::dhuhr,
                                PrayerName::asr, PrayerName::maghrib, PrayerName::isha};
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(day.times[index].name, order[index]);
        // Sunrise is the one entry that starts with notifications off.
        EXPECT_EQ(day.times[index].notificationsEnabled, order[index] != PrayerName::sunrise);
    }
    // 05:12 at +03:00 is 02:12 UTC. QDateTime compares moments, so the zone the service keeps the
    // time in does not matter.
    EXPECT_EQ(day.times[0].date, QDateTime(QDate(2024, 3, 5), QTime(2, 12), QTimeZone::utc()));
}

TEST_F(PrayerTimesServiceTest, DayNearMidnightIsTheLocalDayNotTheUtcDay)
{
    // 23:30 in Riyadh is still 20:30 UTC; 01:30 on the 6th is 22:30 UTC on the 5th.
    EXPECT_EQ(service.requestUrl(settings, riyadh(2024, 3, 5, 23, 30)).path(), dayPath);
    EXPECT_EQ(service.requestUrl(settings, riyadh(2024, 3, 6, 1, 30)).path(),
              QStringLiteral("/v1/timingsByCity/06-03-2024"));
    EXPECT_EQ(PrayerTimesService::gregorianDayID(riyadh(2024, 3, 6, 1, 30)), QStringLiteral("2024-03-06"));
}

// A zone change while the program runs moves the day with it.
TEST_F(PrayerTimesServiceTest, TheDayFollowsAZoneChange)
{
    // qgetenv gives an empty value both for an unset and for an empty variable, so whether it was
    // set is remembered separately for the restore.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray previous = qgetenv("TZ");
    // 22:30 UTC on the 5th is 01:30 on the 6th in Riyadh but 17:30 on the 5th in New York.
    const QDateTime moment(QDate(2024, 3, 5), QTime(22, 30), QTimeZone::utc());
    qputenv("TZ", "Asia/Riyadh");
    // Makes the C library read the changed TZ; each change below needs the same call.
    tzset();
    const QString inRiyadh = PrayerTimesService::gregorianDayID(moment);
    qputenv("TZ", "America/New_York");
    tzset();
    const QString inNewYork = PrayerTimesService::gregorianDayID(moment);
    // The environment belongs to the whole process, so the zone is put back before anything is
    // checked and later tests see the old one.
    if (hadZone)
        qputenv("TZ", previous);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_EQ(inRiyadh, QStringLiteral("2024-03-06"));
    EXPECT_EQ(inNewYork, QStringLiteral("2024-03-05"));
}

TEST_F(PrayerTimesServiceTest, TimingTextsThatDoNotParseAreLeftOut)
{
    QMap<QString, QString> badSunrise = fullDay;
    // A time without a date or zone. Only this entry is dropped; the other five stay.
    badSunrise[QStringLiteral("Sunrise")] = QStringLiteral("06:29");
    QMap<QString, QString> otherForms = fullDay;
    // Fractions of a second are kept and a zone name in brackets after the offset is tolerated,
    // but a text without an offset is dropped.
    otherForms[QStringLiteral("Fajr")] = QStringLiteral("2024-03-05T05:12:00.250+03:00");
    otherForms[QStringLiteral("Dhuhr")] = QStringLiteral("2024-03-05T12:29:00+03:00 (AST)");
    otherForms[QStringLiteral("Asr")] = QStringLiteral("2024-03-05T15:50:00"); // no zone

    server.route(dayPath, {200, answerWith(badSunrise)});
    PrayerTimesService::Outcome withoutSunrise = fetch();
    ASSERT_TRUE(withoutSunrise.ok());
    ASSERT_EQ(withoutSunrise.value().times.size(), 5);
    for (const PrayerTime &time : withoutSunrise.value().times)
        EXPECT_NE(time.name, PrayerName::sunrise);

    // Routing the same path again replaces the earlier answer, so Sunrise is back in the second
    // result.
    server.route(dayPath, {200, answerWith(otherForms)});
    PrayerTimesService::Outcome mixed = fetch();
    ASSERT_TRUE(mixed.ok());
    QList<PrayerName> names;
    for (const PrayerTime &time : mixed.value().times)
        names.append(time.name);
    EXPECT_EQ(names, (QList<PrayerName>{PrayerName::fajr, PrayerName::sunrise, PrayerName::dhuhr,
                                        PrayerName::maghrib, PrayerName::isha}));
    EXPECT_EQ(mixed.value().times[0].date,
              QDateTime(QDate(2024, 3, 5), QTime(2, 12, 0, 250), QTimeZone::utc()));
}

TEST_F(PrayerTimesServiceTest, FailuresAreTold)
{
    // With every text cut down to "05:12" no entry can be read, and a day with no times at all is
    // an error instead of an empty success.
    QMap<QString, QString> timeOnly;
    for (auto timing = fullDay.cbegin(); timing != fullDay.cend(); ++timing)
        timeOnly.insert(timing.key(), QStringLiteral("05:12"));
    QMap<QString, QString> numericIsha = fullDay;

    // The padding in the oversized cases is spaces, which JSON allows after a value, so only the
    // size can make those answers fail.
    struct Case
    {
        const char *name;
        LoopbackHttpServer::Answer answer;
        std::optional<PrayerTimesError> error; // else a decoding error
    } cases[] = {
        {"all time-only", {200, answerWith(timeOnly)}, PrayerTimesError::emptyResponse},
        {"no Isha", {200, answerWith(fullDay, QStringLiteral("Isha"))}, std::nullopt},
        {"Isha a number", {200, R"({"data":{"timings":{"Fajr":"a","Sunrise":"a","Dhuhr":"a","Asr":"a","Maghrib":"a","Isha":5}}})"},
         std::nullopt},
        {"no data", {200, "{}"}, std::nullopt},
        {"not JSON", {200, "<html>"}, std::nullopt},
        {"400", {400, answerWith(fullDay)}, PrayerTimesError::requestFailed},
        {"404", {404, answerWith(fullDay)}, PrayerTimesError::requestFailed},
        {"500", {500, answerWith(fullDay)}, PrayerTimesError::requestFailed},
        // A valid answer padded past the cap is not read to its end.
        {"oversized", {200, answerWith(fullDay) + QByteArray(HttpClient::smallAnswerBytes, ' ')},
         PrayerTimesError::requestFailed},
        {"oversized without a length",
         {200, answerWith(fullDay) + QByteArray(HttpClient::smallAnswerBytes, ' '), "application/json", true},
         PrayerTimesError::requestFailed},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        server.route(dayPath, testCase.answer);
        PrayerTimesService::Outcome outcome = fetch();
        ASSERT_FALSE(outcome.ok());
        if (testCase.error) {
            // The outcome holds one kind of error, and the accessor of the other kind gives null,
            // so the pointer is checked before it is read.
            ASSERT_NE(outcome.error(), nullptr);
            EXPECT_EQ(*outcome.error(), *testCase.error);
        } else {
            ASSERT_NE(outcome.platformError(), nullptr);
            EXPECT_EQ(outcome.platformError()->kind, PlatformError::Kind::decoding);
        }
    }
    EXPECT_EQ(errorDescription(PrayerTimesError::requestFailed), QStringLiteral("Could not refresh prayer times."));
}

TEST_F(PrayerTimesServiceTest, NoAnswerIsATransportErrorAndNoAddressIsInvalid)
{
    // Listening without naming a port lets the system pick a free one. Once closed, nothing
    // listens there and a connection is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();

    PrayerTimesService unreachable(&network, clock, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    AsyncResult<PrayerTimesService::Outcome> refused;
    unreachable.fetchPrayerDay(settings, clock.now(), refused.callback());
    // The outcome stays in the helper, so wait() can be called again to read it.
    ASSERT_TRUE(refused.wait());
    ASSERT_NE(refused.wait()->platformError(), nullptr);
    EXPECT_EQ(refused.wait()->platformError()->kind, PlatformError::Kind::transport);

    PrayerTimesService nowhere(&network, clock, QUrl());
    AsyncResult<PrayerTimesService::Outcome> invalid;
    nowhere.fetchPrayerDay(settings, clock.now(), invalid.callback());
    EXPECT_EQ(invalid.calls(), 0); // never inside the call itself
    ASSERT_TRUE(invalid.wait());
    ASSERT_NE(invalid.wait()->error(), nullptr);
    EXPECT_EQ(*invalid.wait()->error(), PrayerTimesError::invalidURL);
}

} // namespace
