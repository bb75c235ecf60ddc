/*
 * Checks how a remote message is configured, decoded, judged for eligibility and fetched over
 * HTTP. The decoding tests feed JSON straight to the message type, while the service tests send
 * real requests to a local server and wait for the callback. A fixed moment serves as the current
 * time, so start and expiry limits can be tested to the millisecond. Outcomes come in three kinds
 * that callers must tell apart: a message, a successful answer without a message, and an error.
 */
#include "services/RemoteAppMessageConfiguration.h"
#include "services/RemoteAppMessageService.h"

#include "AsyncResult.h"
#include "LoopbackHttpServer.h"
#include "platform/linux/network/QtHttpClient.h"
#include "PlainText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The start and expiry tests below use this same instant as their limit, so changing it means
// changing their JSON too.
const QDateTime now(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc());

// A valid message padded to exactly size bytes.
QByteArray messageOfSize(qsizetype size)
{
    // The fixed parts take 49 and 2 bytes, so a size of 65536 gets 65485 filler letters. The size
    // must be at least 51. The extra "pad" key is ignored by decoding, which leaves the message
    // valid.
    const QByteArray head = R"({"id":"m1","title":"Hello","body":"World","pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

// A failed decode is recorded as a test failure but does not stop the test; the caller then goes
// on with a default message.
RemoteAppMessage decoded(const QByteArray &json)
{
    auto result = RemoteAppMessage::decode(QJsonDocument::fromJson(json).object());
    EXPECT_TRUE(std::holds_alternative<RemoteAppMessage>(result));
    return std::holds_alternative<RemoteAppMessage>(result) ? std::get<RemoteAppMessage>(result) : RemoteAppMessage();
}

// The counterpart for bad input: no value means that decoding succeeded, so callers check for a
// value before reading the error.
std::optional<PlatformError> decodeFailure(const QByteArray &json)
{
    auto result = RemoteAppMessage::decode(QJsonDocument::fromJson(json).object());
    if (const PlatformError *failure = std::get_if<PlatformError>(&result))
        return *failure;
    return std::nullopt;
}

TEST(RemoteAppMessageConfiguration, OnlyHttpsAddressesWithAHost)
{
    // The scheme is compared without regard to case. Plain http is refused, and so is an https
    // address with three slashes, which has an empty host.
    EXPECT_TRUE(RemoteAppMessageConfiguration::fromFeedURLString(QStringLiteral("HTTPS://feed.example.com/m.json")));
    EXPECT_FALSE(RemoteAppMessageConfiguration::fromFeedURLString(QStringLiteral("http://feed.example.com/m.json")));
    EXPECT_FALSE(RemoteAppMessageConfiguration::fromFeedURLString(QStringLiteral("https:///m.json")));
    EXPECT_FALSE(RemoteAppMessageConfiguration::fromFeedURLString(QStringLiteral("")));
    EXPECT_FALSE(RemoteAppMessageConfiguration::fromFeedURLString(std::nullopt));
    // The build supplies no feed here, so the feature is off.
    EXPECT_FALSE(RemoteAppMessageConfiguration::fromBuild());
}

TEST(RemoteAppMessage, TextsAreTrimmedAndCountedInCharacters)
{
    // Exactly the title limit. With two blanks before it and a line break after it the text is 123
    // long, so it passes only if trimming comes before counting.
    const QString title120 = QString(120, u'a');
    const RemoteAppMessage fits = decoded(
        QJsonDocument(QJsonObject{{"id", "  m1 "}, {"title", QString("  " + title120 + "\n")}, {"body", "b"}}).toJson());
    EXPECT_EQ(fits.id, QStringLiteral("m1"));
    EXPECT_EQ(fits.title, title120);

    // 80 flags are 160 code points but 80 characters.
    QString flags;
    // One flag takes four UTF-16 units, so the finished string has a size() of 320. It still fits
    // the id limit of 80, which rules out counting by size().
    for (int index = 0; index < 80; ++index)
        flags += QStringLiteral("🇸🇦");
    EXPECT_EQ(decoded(QJsonDocument(QJsonObject{{"id", flags}, {"title", "t"}, {"body", "b"}}).toJson()).id, flags);

    // One letter over the title limit is an error; the text is not cut to fit. The id has its own
    // limit of 80, tested next with 81 letters.
    const std::optional<PlatformError> tooLong = decodeFailure(
        QJsonDocument(QJsonObject{{"id", "m"}, {"title", QString(title120 + "a")}, {"body", "b"}}).toJson());
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(plain(tooLong->description), QStringLiteral("Message field exceeds 120 characters."));
    EXPECT_EQ(plain(decodeFailure(QJsonDocument(QJsonObject{{"id", QString(81, u'i')}, {"title", "t"}, {"body", "b"}}).toJson())
                        ->description),
              QStringLiteral("Message field exceeds 80 characters."));

    // A missing id, a number as id and a build number written as text all fail: values are not
    // converted from one JSON type to another.
    EXPECT_TRUE(decodeFailure(R"({"title":"t","body":"b"})"));
    EXPECT_TRUE(decodeFailure(R"({"id":1,"title":"t","body":"b"})"));
    EXPECT_TRUE(decodeFailure(R"({"id":"m","title":"t","body":"b","minimumBuild":"40"})"));
}

TEST(RemoteAppMessage, DatesAreInternetDateTimesOrNothing)
{
    const RemoteAppMessage both = decoded(
        R"({"id":"m","title":"t","body":"b","startsAt":" 2026-03-01T08:00:00.250Z ","expiresAt":"2026-03-02T11:00:00+03:00"})");
    // Blanks around a date are dropped and fractions of a second are kept. An offset is applied,
    // so 11:00 at +03:00 equals 08:00 UTC. A date of blanks only counts as absent and is no error.
    EXPECT_EQ(both.startsAt, QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0, 250), QTimeZone::utc()));
    EXPECT_EQ(both.expiresAt, QDateTime(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc()));
    EXPECT_FALSE(decoded(R"({"id":"m","title":"t","body":"b","startsAt":"  "})").startsAt);

    // The first two lack a time zone or a time altogether and the third has another layout. None
    // is completed by guessing.
    for (const char *bad : {"2026-03-01T08:00:00", "2026-03-01", "01/03/2026 08:00"}) {
        SCOPED_TRACE(bad);
        const std::optional<PlatformError> failure =
            decodeFailure(QByteArray(R"({"id":"m","title":"t","body":"b","startsAt":")") + bad + "\"}");
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->description, QStringLiteral("Expected an ISO 8601 date."));
    }
    // A number fails for its type before it is read as a date, so the error has a different
    // description.
    const std::optional<PlatformError> number = decodeFailure(R"({"id":"m","title":"t","body":"b","expiresAt":1})");
    ASSERT_TRUE(number);
    EXPECT_NE(number->description, QStringLiteral("Expected an ISO 8601 date."));
}

TEST(RemoteAppMessage, EligibilityBoundsAreInclusiveAndExpiryIsExclusive)
{
    // With both limits at 40, build 40 is the only one that passes.
    RemoteAppMessage message = decoded(R"({"id":"m","title":"t","body":"b","minimumBuild":40,"maximumBuild":40})");
    EXPECT_TRUE(message.isEligible(40, now));
    EXPECT_FALSE(message.isEligible(39, now));
    EXPECT_FALSE(message.isEligible(41, now));

    // A message is valid from its start instant on, and one millisecond earlier it is not. Expiry
    // works the other way round: at that very instant the message is already over.
    message = decoded(R"({"id":"m","title":"t","body":"b","startsAt":"2026-03-01T08:00:00Z"})");
    EXPECT_TRUE(message.isEligible(1, now));
    EXPECT_FALSE(message.isEligible(1, now.addMSecs(-1)));
    message = decoded(R"({"id":"m","title":"t","body":"b","expiresAt":"2026-03-01T08:00:00Z"})");
    EXPECT_FALSE(message.isEligible(1, now));
    EXPECT_TRUE(message.isEligible(1, now.addMSecs(-1)));

    // An id of blanks only still decodes, so it is the eligibility check that has to refuse it.
    EXPECT_FALSE(decoded(R"({"id":"   ","title":"t","body":"b"})").isEligible(1, now));
}

class RemoteAppMessageServiceTest : public testing::Test
{
protected:
    // The default build equals the minimumBuild used in the messages below, so it just passes. If
    // no answer arrives, the failure is recorded and an error outcome is returned, which gives the
    // caller something valid to inspect.
    RemoteAppMessageService::Outcome fetch(int build = 40)
    {
        AsyncResult<RemoteAppMessageService::Outcome> result;
        service.fetchActiveMessage(server.url(QStringLiteral("/feed.json")), build, now, result.callback());
        std::optional<RemoteAppMessageService::Outcome> &outcome = result.wait();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(RemoteAppMessageService::Outcome(PlatformError{}));
    }

    // Declared in order of dependence: the client uses the access manager and the service holds a
    // pointer to the client, so the service is destroyed first.
    LoopbackHttpServer server;
    QNetworkAccessManager access;
    QtHttpClient network{access};
    RemoteAppMessageService service{&network};
};

TEST_F(RemoteAppMessageServiceTest, AnswersAreGatedByStatusTypeAndSize)
{
    const QByteArray message = R"({"id":"m1","title":"Hello","body":"World","minimumBuild":40})";
    // An answer lists status, body and content type, then whether it is sent in chunks and which
    // length it declares. Chunked bodies announce no length, so the cap of 65536 bytes must also
    // hold while data arrives. The last case declares 65537 for a small body and is refused on the
    // declaration.
    struct Case
    {
        const char *name;
        LoopbackHttpServer::Answer answer;
        bool delivered;
    } cases[] = {
        {"json", {200, message, "application/json"}, true},
        {"json with charset", {200, message, "Application/JSON; charset=utf-8"}, true},
        {"text/json", {200, message, "text/json"}, true},
        {"plain text", {200, message, "text/plain; charset=utf-8"}, true},
        {"no type", {200, message, ""}, true},
        {"html", {200, message, "text/html"}, false},
        {"404", {404, message}, false},
        {"500", {500, message}, false},
        {"exactly the cap", {200, messageOfSize(65536)}, true},
        {"one byte over", {200, messageOfSize(65537)}, false},
        {"chunked at the cap", {200, messageOfSize(65536), "application/json", true}, true},
        {"chunked one byte over", {200, messageOfSize(65537), "application/json", true}, false},
        {"declared over the cap", {200, message, "application/json", false, 65537}, false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        server.route(QStringLiteral("/feed.json"), testCase.answer);
        RemoteAppMessageService::Outcome outcome = fetch();
        // Refused answers must still be successful outcomes. A wrong status, type or size means
        // "no message", not an error.
        ASSERT_TRUE(outcome.ok()) << outcome.errorDescription().toStdString();
        EXPECT_EQ(outcome.value().has_value(), testCase.delivered);
    }
}

TEST_F(RemoteAppMessageServiceTest, OnlyAnApplicableMessageIsDelivered)
{
    server.route(QStringLiteral("/feed.json"), {200, R"({"id":" m1 ","title":"Hello","body":"World","minimumBuild":40})"});
    RemoteAppMessageService::Outcome current = fetch(40);
    ASSERT_TRUE(current.ok());
    ASSERT_TRUE(current.value());
    EXPECT_EQ(current.value()->id, QStringLiteral("m1"));

    // The server's answer is unchanged and only the build differs: 39 is below the minimum of 40,
    // so the outcome is successful but empty.
    RemoteAppMessageService::Outcome older = fetch(39);
    ASSERT_TRUE(older.ok());
    EXPECT_FALSE(older.value());

    // The body text is missing. Unlike a refused status or type, an accepted answer that cannot be
    // decoded is reported as an error.
    server.route(QStringLiteral("/feed.json"), {200, R"({"id":"m1","title":"Hello"})"});
    RemoteAppMessageService::Outcome broken = fetch();
    ASSERT_NE(broken.platformError(), nullptr);
    EXPECT_EQ(broken.platformError()->kind, PlatformError::Kind::decoding);
}

} // namespace
