/*
 * Runs a WeatherService against a loopback HTTP server and checks both the requests it sends and
 * the outcome it hands back. The fixture tests set canned answers for the search and forecast
 * paths, then call fetch(), which starts the asynchronous call and waits for its result. A
 * successful search supplies the coordinates for the forecast request, so a failed one must leave
 * the forecast path unasked. The server's request log grows through a whole test, so repeated
 * fetches are judged by the last request or by a difference in counts.
 */
#include "services/WeatherService.h"

#include "AsyncResult.h"
#include "FakeClock.h"
#include "LoopbackHttpServer.h"
#include "platform/linux/network/QtHttpClient.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

const QString searchPath = QStringLiteral("/v1/search");
const QString forecastPath = QStringLiteral("/v1/forecast");
// The first name differs from the "Makkah" the tests ask for, which shows that the reported city
// comes from the answer. Its latitude is a bare 21, so the forecast query also exercises the added
// decimal.
const QByteArray threePlaces = R"({"results":[
    {"name":"Mecca","latitude":21,"longitude":39.8262,"country":"Saudi Arabia"},
    {"name":"Makkah Two","latitude":1.5,"longitude":2.5},
    {"name":"Makkah Three","latitude":3.5,"longitude":4.5}]})";
const QByteArray currentWeather = R"({"latitude":21.0,"current":{"time":"2026-03-02T12:00","temperature_2m":31.4,"weather_code":2}})";

// Keeps the order and any repeats of the keys, so comparing with a list also catches a moved or
// extra parameter.
QStringList queryKeys(const QString &rawQuery)
{
    QStringList keys;
    for (const auto &item : QUrlQuery(rawQuery).queryItems())
        keys.append(item.first);
    return keys;
}

// Fully decoded, so a space or comma compares as plain text however it was escaped. A missing key
// gives an empty string.
QString queryValue(const QString &rawQuery, const QString &key)
{
    return QUrlQuery(rawQuery).queryItemValue(key, QUrl::FullyDecoded);
}

class WeatherServiceTest : public testing::Test
{
protected:
    // The default locale belongs to the whole process and would leak into later tests. Resetting
    // it here also covers a test that a failed ASSERT ended early.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Turns the callback into a plain return value. If no outcome arrives, the EXPECT records the
    // failure and the caller still gets an `unavailable` outcome to go on with, so a case that
    // expects that very error cannot pass by a timeout.
    WeatherService::Outcome fetch(const QString &city, const QString &country)
    {
        AsyncResult<WeatherService::Outcome> result;
        service.fetchWeather(city, country, result.callback());
        std::optional<WeatherService::Outcome> &outcome = result.wait();
        EXPECT_TRUE(outcome.has_value());
        // The outcome is a reference into the local result, so it has to be copied out before that
        // goes away.
        return outcome.value_or(WeatherService::Outcome(WeatherServiceError::unavailable));
    }

    // Picks from the log in the order the requests were listed, counting those of earlier fetches
    // in the same test.
    QList<LoopbackHttpServer::Request> requestsTo(const QString &path) const
    {
        QList<LoopbackHttpServer::Request> matching;
        for (const LoopbackHttpServer::Request &request : server.requests()) {
            if (request.path == path)
                matching.append(request);
        }
        return matching;
    }

    // Members are built in this order and destroyed in reverse. The service takes the server's
    // address, the network client and the clock, so it must stay last. Both of its base addresses
    // name the same server, and only the path tells the two steps apart.
    LoopbackHttpServer server;
    QNetworkAccessManager access;
    QtHttpClient network{access};
    FakeClock clock;
    WeatherService service{&network, clock, server.baseUrl(), server.baseUrl()};
};

TEST_F(WeatherServiceTest, SearchesThePlaceThenFetchesItsCurrentWeather)
{
    server.route(searchPath, {200, threePlaces});
    server.route(forecastPath, {200, currentWeather});

    WeatherService::Outcome outcome = fetch(QStringLiteral("Makkah"), QStringLiteral("Saudi Arabia"));

    ASSERT_TRUE(outcome.ok()) << outcome.errorDescription().toStdString();
    EXPECT_EQ(outcome.value().city, QStringLiteral("Mecca"));
    EXPECT_EQ(outcome.value().temperature, 31.4);
    EXPECT_EQ(outcome.value().weatherCode, 2);
    // The time comes from the injected clock, not from the "time" field of the answer.
    EXPECT_EQ(outcome.value().fetchedAt, clock.now());

    const auto searches = requestsTo(searchPath);
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(queryKeys(searches[0].rawQuery),
              (QStringList{QStringLiteral("name"), QStringLiteral("count"), QStringLiteral("language"),
                           QStringLiteral("format")}));
    EXPECT_EQ(queryValue(searches[0].rawQuery, QStringLiteral("name")), QStringLiteral("Makkah, Saudi Arabia"));
    EXPECT_EQ(queryValue(searches[0].rawQuery, QStringLiteral("count")), QStringLiteral("1"));
    EXPECT_EQ(queryValue(searches[0].rawQuery, QStringLiteral("format")), QStringLiteral("json"));

    // Only the first place is used; a whole-number latitude keeps one decimal.
    const auto forecasts = requestsTo(forecastPath);
    ASSERT_EQ(forecasts.size(), 1);
    // Compares the raw query, which pins the parameter order and the unescaped comma between the
    // two requested fields.
    EXPECT_EQ(forecasts[0].rawQuery, QStringLiteral("latitude=21.0&longitude=39.8262&current=temperature_2m,weather_code"
                                                    "&temperature_unit=celsius&timezone=auto"));
}

TEST_F(WeatherServiceTest, PlaceQueryJoinsWhatIsNotBlank)
{
    // An answer without results ends the fetch after the search, so the last logged request below
    // is always the search itself.
    server.route(searchPath, {200, "{}"});
    const struct
    {
        const char *city;
        const char *country;
        const char *query;
    } cases[] = {
        {"  Makkah ", "", "Makkah"},
        {"", "Saudi Arabia", "Saudi Arabia"},
        {"Makkah", " Saudi Arabia\n", "Makkah, Saudi Arabia"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.query);
        fetch(QString::fromUtf8(testCase.city), QString::fromUtf8(testCase.country));
        EXPECT_EQ(queryValue(server.requests().last().rawQuery, QStringLiteral("name")),
                  QString::fromUtf8(testCase.query));
    }

    // Nothing to search for: no request at all.
    const qsizetype before = server.requests().size();
    WeatherService::Outcome blank = fetch(QStringLiteral(" "), QStringLiteral("\t"));
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(blank.error(), nullptr);
    EXPECT_EQ(*blank.error(), WeatherServiceError::locationNotFound);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(WeatherServiceTest, SearchAsksInTheCurrentLanguage)
{
    server.route(searchPath, {200, "{}"});
    // Only the language part is sent: Arabic with Saudi Arabia as its region becomes "ar".
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    fetch(QStringLiteral("Makkah"), {});
    EXPECT_EQ(queryValue(server.requests().last().rawQuery, QStringLiteral("language")), QStringLiteral("ar"));

    // The C locale names no human language, and the search then falls back to "en".
    QLocale::setDefault(QLocale::c());
    fetch(QStringLiteral("Makkah"), {});
    EXPECT_EQ(queryValue(server.requests().last().rawQuery, QStringLiteral("language")), QStringLiteral("en"));
}

// A missing place or a refused search ends as `locationNotFound`, and a refused forecast or one
// without its current block as `unavailable`. JSON that has the block or place but lacks a needed
// field, or has it in the wrong type, ends as a decoding error. The bodies sent with status 500
// are valid, so the status alone must cause the failure.
TEST_F(WeatherServiceTest, FailuresOfEachStepAreTold)
{
    struct Case
    {
        const char *name;
        LoopbackHttpServer::Answer search;
        LoopbackHttpServer::Answer forecast;
        std::optional<WeatherServiceError> error; // else a decoding error
        bool forecastAsked;
    } cases[] = {
        {"empty answer", {200, "{}"}, {200, currentWeather}, WeatherServiceError::locationNotFound, false},
        {"empty results", {200, R"({"results":[]})"}, {200, currentWeather}, WeatherServiceError::locationNotFound, false},
        {"search 500", {500, threePlaces}, {200, currentWeather}, WeatherServiceError::locationNotFound, false},
        {"place without latitude", {200, R"({"results":[{"name":"X","longitude":1}]})"}, {200, currentWeather},
         std::nullopt, false},
        {"no current block", {200, threePlaces}, {200, R"({"latitude":21})"}, WeatherServiceError::unavailable, true},
        {"forecast 500", {200, threePlaces}, {500, currentWeather}, WeatherServiceError::unavailable, true},
        {"no weather code", {200, threePlaces}, {200, R"({"current":{"temperature_2m":30}})"}, std::nullopt, true},
        {"code of the wrong type", {200, threePlaces}, {200, R"({"current":{"temperature_2m":30,"weather_code":"2"}})"},
         std::nullopt, true},
        // Valid answers padded past the cap are not read to their end.
        {"oversized search", {200, QByteArray(threePlaces) + QByteArray(HttpClient::smallAnswerBytes, ' '), "application/json", true},
         {200, currentWeather}, WeatherServiceError::locationNotFound, false},
        {"oversized forecast", {200, threePlaces}, {200, QByteArray(currentWeather) + QByteArray(HttpClient::smallAnswerBytes, ' ')},
         WeatherServiceError::unavailable, true},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Both answers are set anew for each case because one server serves the whole table.
        server.route(searchPath, testCase.search);
        server.route(forecastPath, testCase.forecast);
        // The log still holds the forecasts of earlier cases, so only the growth counts. "no
        // current block" goes from 0 to 1 and "forecast 500" from 1 to 2, a difference of 1 each
        // time.
        const qsizetype forecastsBefore = requestsTo(forecastPath).size();

        WeatherService::Outcome outcome = fetch(QStringLiteral("Makkah"), QStringLiteral("Saudi Arabia"));

        // A failed ASSERT leaves the whole test, so the remaining cases do not run; the trace
        // names the one that stopped it.
        ASSERT_FALSE(outcome.ok());
        if (testCase.error) {
            ASSERT_NE(outcome.error(), nullptr);
            EXPECT_EQ(*outcome.error(), *testCase.error);
        } else {
            ASSERT_NE(outcome.platformError(), nullptr);
            EXPECT_EQ(outcome.platformError()->kind, PlatformError::Kind::decoding);
        }
        EXPECT_EQ(requestsTo(forecastPath).size() - forecastsBefore, testCase.forecastAsked ? 1 : 0);
    }
    EXPECT_EQ(errorDescription(WeatherServiceError::locationNotFound), QStringLiteral("Weather location not found."));
    EXPECT_EQ(errorDescription(WeatherServiceError::unavailable), QStringLiteral("Weather is unavailable."));
}

TEST(WeatherCoordinateText, ShortestTextWithADecimalForWholeNumbers)
{
    EXPECT_EQ(WeatherService::coordinateText(21), QStringLiteral("21.0"));
    // Negative zero keeps its sign and still gets the decimal.
    EXPECT_EQ(WeatherService::coordinateText(-0.0), QStringLiteral("-0.0"));
    EXPECT_EQ(WeatherService::coordinateText(39.8262), QStringLiteral("39.8262"));
    // The sum is not the double nearest to 0.3, and it takes 17 significant digits to read back as
    // the same number.
    EXPECT_EQ(WeatherService::coordinateText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(WeatherService::coordinateText(-122.5), QStringLiteral("-122.5"));
}

} // namespace
