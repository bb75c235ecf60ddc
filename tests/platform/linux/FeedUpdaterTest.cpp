/*
 * Runs the updater against a TLS server on the loopback interface, with a clock the tests move by
 * hand, preferences kept in memory and an opener that records what it is given. A test puts a feed
 * and a package on the server, builds an updater that accepts the test authority, starts a check
 * or a download and lets the event loop run until the status settles. The package is really
 * signed, with the private half of the key the updater is given, so verification runs as it would
 * in use. Updaters made in one test share its preferences and cache folder, which lets a second
 * one stand for a new start of the program. The last test parses feeds and compares versions
 * without a server.
 */
#include "platform/linux/FeedUpdater.h"
#include "platform/linux/UpdateFeed.h"

#include "FakeClock.h"
#include "FakeUrlOpener.h"
#include "LoopbackHttpServer.h"
#include "MemoryPreferences.h"
#include "WaitFor.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The folder is a string literal set by the build and joined to the rest by the compiler. The
// slash at the end lets the names of files be appended directly.
const QString fixtures = QStringLiteral(AMVO_TEST_FIXTURES "/updates/");
// The public half of fixtures/updates/signing.key.
const QString testPublicKey = QStringLiteral("sQpct+tqdFnvTbMOpoS05FBKCo5dGedu7UKdq8jn8KA=");

// Makes a real Ed25519 signature over the message. Failures are reported with EXPECT, because the
// ASSERT macros return without a value and can't be used in a function that returns one.
QByteArray signWithTestKey(const QByteArray &message)
{
    QFile file(fixtures + QStringLiteral("signing.key"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pem = file.readAll();
    // The buffer isn't copied, so pem has to outlive the BIO. The key read from it is a separate
    // object, which is why the BIO can be freed at once.
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // An Ed25519 signature is 64 bytes long. The length goes in as the room there is and comes
    // back as the number of bytes written.
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    // No digest is named, since Ed25519 does its own hashing and takes the message whole in one
    // call. A key that could not be read ends the chain before OpenSSL is asked to use it.
    const bool signedOk = key && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1
        && EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
            == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    EXPECT_TRUE(signedOk);
    return signature;
}

// Empty if the file isn't found, in which case the updater would refuse the test server's
// certificate.
QList<QSslCertificate> testAuthority()
{
    return QSslCertificate::fromPath(fixtures + QStringLiteral("ca.pem"));
}

// The same 300,000 bytes on each call, so the size, the signature and the downloaded file can all
// be compared with it. The values run 0, 7, 14 up to 245, then 1, 8 and so on, and repeat after
// 251 bytes, so a piece lost or moved within the file is likely to show.
QByteArray package()
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes.append(char(i * 7 % 251));
    return bytes;
}

// The defaults describe a newer release that is offered, downloaded and verified. A test changes
// only the field it is about, so a refusal can come from nothing else.
struct FeedFields
{
    QString version = QStringLiteral("9.1.0");
    QString downloadPath = QStringLiteral("/amvo_9.1.0_amd64.deb");
    qint64 size = -1; // the package's own size
    QByteArray signedBytes; // what the signature covers; the package when empty
};

// For a feed whose stated size differs from what is served. The signature still covers the real
// package, which leaves the size as the only thing wrong.
FeedFields sized(qint64 size)
{
    FeedFields fields;
    fields.size = size;
    return fields;
}

// For a signature that is genuine and made with the right key, but over other bytes than the ones
// served.
FeedFields signedOver(const QByteArray &bytes)
{
    FeedFields fields;
    fields.signedBytes = bytes;
    return fields;
}

// Each test gets a new fixture, and so an empty cache and empty preferences. The updaters are
// local to the tests and are therefore destroyed before the clock, opener and preferences they
// use.
class FeedUpdaterTest : public ::testing::Test
{
protected:
    LoopbackHttpServer server{LoopbackHttpServer::Tls{fixtures + QStringLiteral("server.pem"),
                                                      fixtures + QStringLiteral("server.key")}};
    // Deleted with whatever is in it when the test ends.
    QTemporaryDir cache;
    MemoryPreferences preferences;
    FakeClock clock;
    FakeUrlOpener opener;
    // Built once, because the feed's size and signature and the served body all have to come from
    // the same bytes.
    const QByteArray payload = package();

    // Publishes a feed and the package it points to. Calling it again replaces the answers on
    // those paths, which lets a test go from a broken server to a working one under the same
    // updater.
    void serveFeed(const FeedFields &fields)
    {
        QJsonObject feed{
            {QStringLiteral("version"), fields.version},
            {QStringLiteral("releaseNotes"), server.url(QStringLiteral("/notes.html")).toString()},
            {QStringLiteral("url"), server.url(fields.downloadPath).toString()},
            {QStringLiteral("size"), double(fields.size >= 0 ? fields.size : payload.size())},
            {QStringLiteral("ed25519"),
             QString::fromLatin1(
                 signWithTestKey(fields.signedBytes.isEmpty() ? payload : fields.signedBytes).toBase64())},
        };
        server.route(QStringLiteral("/feed.json"), {200, QJsonDocument(feed).toJson()});
        server.route(fields.downloadPath, {200, payload, "application/vnd.debian.binary-package"});
    }

    // An empty address stands for the fixture's own feed. The timeout is for a transfer that falls
    // silent and runs in real time; the deadlines for a whole exchange follow the fake clock
    // instead.
    std::unique_ptr<FeedUpdater> makeUpdater(QUrl feed = {}, std::chrono::milliseconds timeout = 10s)
    {
        FeedUpdater::Options options;
        // Without the test authority every connection to the fixture's server would fail; one of
        // the tests below leaves it out for that very reason.
        options.network.extraAuthorities = testAuthority();
        options.network.transferTimeout = timeout;
        options.cacheFolder = cache.path();
        // The version the feeds are measured against: 9.1.0, the default in FeedFields, is newer.
        options.currentVersion = QStringLiteral("9.0.2");
        if (feed.isEmpty())
            feed = server.url(QStringLiteral("/feed.json"));
        return FeedUpdater::make(feed, testPublicKey, preferences, clock, opener, options);
    }

    // True in any phase but checking and downloading, so also before anything has begun. Waiting
    // on it right after a call works only because checkForUpdates and installUpdate change the
    // phase before they return.
    static bool settled(const FeedUpdater &updater)
    {
        const UpdateStatus::Phase phase = updater.status().phase;
        return phase != UpdateStatus::Phase::checking && phase != UpdateStatus::Phase::downloading;
    }
};

TEST_F(FeedUpdaterTest, ANewerReleaseIsOfferedDownloadedVerifiedAndHandedToTheDesktop)
{
    serveFeed({});
    auto updater = makeUpdater();
    ASSERT_NE(updater, nullptr);
    int changes = 0;
    updater->setChangeHandler([&] { ++changes; });

    updater->checkForUpdates();
    // Already false when the call returns, before the event loop has run, so a second check can't
    // be started in between.
    EXPECT_FALSE(updater->canCheckForUpdates());
    ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
    const UpdateStatus found = updater->status();
    ASSERT_EQ(found.phase, UpdateStatus::Phase::available) << found.failure.toStdString();
    ASSERT_TRUE(found.offer);
    EXPECT_EQ(found.offer->version, QStringLiteral("9.1.0"));
    EXPECT_EQ(found.offer->size, payload.size());
    EXPECT_EQ(updater->lastUpdateCheckDate(), clock.now());
    EXPECT_GT(changes, 0);

    updater->installUpdate();
    // Waits for the opener as well as the phase, so the test doesn't depend on which of the two
    // comes first.
    ASSERT_TRUE(waitFor([&] { return settled(*updater) && !opener.opened.isEmpty(); }))
        << updater->status().failure.toStdString();
    EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::readyToInstall);
    ASSERT_EQ(opener.opened.size(), 1);
    const QString path = opener.opened.first().toLocalFile();
    // Named by the updater, never by the feed.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("amvo-9.1.0.deb"));
    EXPECT_TRUE(path.startsWith(cache.path() + QLatin1Char('/')));
    QFile downloaded(path);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), payload);

    updater->showReleaseNotes();
    EXPECT_EQ(opener.opened.last(), server.url(QStringLiteral("/notes.html")));
}

TEST_F(FeedUpdaterTest, TheSameOrAnOlderReleaseIsNotOffered)
{
    // The release already running, two older ones, and a pre-release of the running one, which
    // ranks below it. None of them is a failure: the check ends as up to date.
    for (const char *version : {"9.0.2", "9.0.1", "8.12", "9.0.2-rc1"}) {
        SCOPED_TRACE(version);
        FeedFields fields;
        fields.version = QString::fromLatin1(version);
        serveFeed(fields);
        auto updater = makeUpdater();
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::upToDate) << updater->status().failure.toStdString();
        EXPECT_FALSE(updater->status().offer);
    }
}

TEST_F(FeedUpdaterTest, ADownloadThatFailsVerificationIsDeletedAndNeverOpened)
{
    struct Case
    {
        const char *name;
        FeedFields fields;
        QString sentence;
    };
    // The package has 300,000 bytes, so the stated sizes 1000 and 400,000 miss it from either
    // side. In the first case the size is right and only the signature can be at fault.
    const QList<Case> cases{
        {"signed by another message", signedOver(QByteArray("something else")),
         QStringLiteral("The downloaded update was not signed by Amvo and was deleted.")},
        {"larger than the feed says", sized(1000),
         QStringLiteral("The downloaded update did not have the expected size and was deleted.")},
        {"smaller than the feed says", sized(400000),
         QStringLiteral("The downloaded update did not have the expected size and was deleted.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveFeed(c.fields);
        auto updater = makeUpdater();
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        // The offer is made in all three cases, because neither fault can be seen in the feed
        // alone. They come to light only with the download.
        ASSERT_EQ(updater->status().phase, UpdateStatus::Phase::available);
        updater->installUpdate();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::failed);
        EXPECT_EQ(updater->status().failure, c.sentence);
        EXPECT_TRUE(opener.opened.isEmpty());
        // Hidden files are listed too, so a partial download left under a dotted name would also
        // be found.
        EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The offer stands, so the user can try again.
        EXPECT_TRUE(updater->status().offer);
    }
}

TEST_F(FeedUpdaterTest, OnlyHttpsWithATrustedCertificateIsRead)
{
    // A plain-http feed, a feed whose download is plain http, and a server
    // whose certificate no trusted authority signed.
    LoopbackHttpServer plain;
    plain.route(QStringLiteral("/feed.json"), {200, "{}"});
    {
        auto updater = makeUpdater(plain.url(QStringLiteral("/feed.json")));
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        EXPECT_EQ(updater->status().failure,
                  QStringLiteral("The update server's secure connection could not be verified."));
        // The refusal comes before the connection: the plain server has an answer ready but never
        // sees a request.
        EXPECT_TRUE(plain.requests().isEmpty());
    }
    {
        // The version, the size and the signature's length are all acceptable, so the plain-http
        // address is the one thing left to refuse. The feed is rejected as a whole, and no offer
        // is made from its other fields.
        QJsonObject feed{{QStringLiteral("version"), QStringLiteral("9.1")},
                         {QStringLiteral("url"), plain.url(QStringLiteral("/amvo.deb")).toString()},
                         {QStringLiteral("size"), 10},
                         {QStringLiteral("ed25519"), QString::fromLatin1(QByteArray(64, 'x').toBase64())}};
        server.route(QStringLiteral("/feed.json"), {200, QJsonDocument(feed).toJson()});
        auto updater = makeUpdater();
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        EXPECT_EQ(updater->status().failure, QStringLiteral("The update feed could not be read."));
        EXPECT_FALSE(updater->status().offer);
    }
    {
        // The same server and feed as in the tests that succeed. The options are built by hand to
        // leave out the test authority, so the certificate comes from an authority the updater
        // doesn't know.
        serveFeed({});
        FeedUpdater::Options options;
        options.cacheFolder = cache.path();
        options.currentVersion = QStringLiteral("1.0");
        auto updater = FeedUpdater::make(server.url(QStringLiteral("/feed.json")), testPublicKey, preferences, clock,
                                         opener, options);
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        EXPECT_EQ(updater->status().failure,
                  QStringLiteral("The update server's secure connection could not be verified."));
    }
}

TEST_F(FeedUpdaterTest, AServerThatNeverAnswersLeavesTheInterfaceFree)
{
    server.route(QStringLiteral("/feed.json"), {200, "{}", "application/json", false, -1, 1500});
    // Nobody moves the fake clock here, so it is this short timeout, in real time, that ends the
    // check.
    auto updater = makeUpdater({}, 200ms);
    // The call only posts the request: the test's own thread goes on at
    // once, the updater is busy, and the event loop keeps turning.
    updater->checkForUpdates();
    EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::checking);
    EXPECT_FALSE(updater->canCheckForUpdates());
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    // The ticker lives in the test's own thread and can fire only while the event loop runs. Had
    // the updater blocked the thread, the count would still be zero.
    ticker.start(5);
    ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
    EXPECT_GT(turns, 0);
    EXPECT_EQ(updater->status().failure, QStringLiteral("The update server did not answer. Try again later."));
    EXPECT_TRUE(updater->canCheckForUpdates());
    // A check that failed is recorded as a check as well.
    EXPECT_TRUE(updater->lastUpdateCheckDate());
}

TEST_F(FeedUpdaterTest, AServerThatTricklesIsStoppedAtTheDeadline)
{
    // One byte every 50 ms is never silent long enough for the transfer
    // timeout; only the overall deadline ends the exchange.
    preferences.setValue(FeedUpdater::automaticChecksKey, false);
    LoopbackHttpServer::Answer trickle{200, QByteArray(2000, ' ')};
    trickle.trickleMilliseconds = 50;
    server.route(QStringLiteral("/feed.json"), trickle);
    // The silence timeout is set to a minute so that it can't be what ends the exchange. At 50 ms
    // a byte the 2000 bytes would take 100 seconds.
    auto updater = makeUpdater({}, 60s);
    updater->checkForUpdates();
    // The clock may move only once the request has arrived, so that the deadline meets an exchange
    // that is under way.
    ASSERT_TRUE(waitFor([&] { return !server.requests().isEmpty(); }));
    // One second short of the deadline the check must still be running. Handling the pending
    // events gives a deadline that fires too early the chance to show itself; the last second then
    // reaches it exactly.
    clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(FeedUpdater::checkDeadline) - 1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::checking);
    clock.advance(1s);
    ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
    EXPECT_EQ(updater->status().failure,
              QStringLiteral("The update server took too long to answer and the check was stopped. Try again later."));
    EXPECT_TRUE(updater->canCheckForUpdates());

    // The download's deadline follows the size the feed declares.
    serveFeed({});
    // The same updater is used again, which shows that a check stopped at its deadline leaves it
    // able to start another.
    updater->checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
    ASSERT_EQ(updater->status().phase, UpdateStatus::Phase::available) << updater->status().failure.toStdString();
    trickle.body = payload;
    server.route(QStringLiteral("/amvo_9.1.0_amd64.deb"), trickle);
    updater->installUpdate();
    ASSERT_TRUE(waitFor([&] { return server.requests().last().path == u"/amvo_9.1.0_amd64.deb"; }));
    const std::chrono::milliseconds deadline = FeedUpdater::downloadDeadline(payload.size());
    // The 300,000 bytes get longer than 1000 bytes would, so a large package isn't stopped merely
    // for being large.
    EXPECT_GT(deadline, FeedUpdater::downloadDeadline(1000));
    clock.advance(deadline - 1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::downloading);
    clock.advance(1s);
    ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
    EXPECT_EQ(updater->status().failure,
              QStringLiteral("The download was too slow and was stopped. Try again later."));
    EXPECT_TRUE(opener.opened.isEmpty());
    // What had arrived by the deadline is removed and not kept for another try.
    EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FeedUpdaterTest, EachTransferFailureSaysWhatHappened)
{
    LoopbackHttpServer plain;
    plain.route(QStringLiteral("/amvo.deb"), {200, payload});
    // The path redirects to itself, so following it never reaches an answer, and only a limit on
    // redirects can end the request.
    LoopbackHttpServer::Answer loop{302, {}};
    loop.location = server.url(QStringLiteral("/loop")).toEncoded();
    server.route(QStringLiteral("/loop"), loop);
    {
        auto updater = makeUpdater(server.url(QStringLiteral("/loop")));
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        EXPECT_EQ(updater->status().failure, QStringLiteral("The update server redirected Amvo too many times."));
    }
    struct Case
    {
        const char *name;
        LoopbackHttpServer::Answer download;
        QString sentence;
    };
    // Promises 300,000 bytes, sends 1000 and closes. The missing rest is reported as a broken
    // connection and not as a package of the wrong size.
    LoopbackHttpServer::Answer cut{200, payload.left(1000)};
    cut.declaredLength = payload.size();
    cut.closeEarly = true;
    // The plain server holds the real package, so following the redirect would bring a download
    // that passes verification. The request count at the end shows that it was never asked.
    LoopbackHttpServer::Answer toPlain{302, {}};
    toPlain.location = plain.url(QStringLiteral("/amvo.deb")).toEncoded();
    const QList<Case> cases{
        {"closed mid-transfer", cut,
         QStringLiteral("The update server closed the connection before the transfer was complete.")},
        {"redirected to http", toPlain,
         QStringLiteral("The update server sent Amvo to an address that is not secure, and Amvo refused it.")},
        {"redirected in a loop", {302, {}, "text/plain", false, -1, 0, server.url(QStringLiteral("/loop")).toEncoded()},
         QStringLiteral("The update server redirected Amvo too many times.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveFeed({});
        server.route(QStringLiteral("/amvo_9.1.0_amd64.deb"), c.download);
        auto updater = makeUpdater();
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        updater->installUpdate();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        EXPECT_EQ(updater->status().failure, c.sentence);
        EXPECT_TRUE(opener.opened.isEmpty());
    }
    EXPECT_TRUE(plain.requests().isEmpty());
}

TEST_F(FeedUpdaterTest, TheFeedChoosesNeitherTheFileNameNorAnOddVersion)
{
    // The first two are refused for their file type: one has an ending that is no package, the
    // other none at all. Three more are refused for their version: a number with 26 digits, one
    // with five parts, and one with a part of ten zeros. The two that pass show that the ending is
    // matched without regard to case.
    struct Case
    {
        const char *version;
        const char *downloadPath;
        bool offered;
    } cases[] = {
        {"9.1.0", "/amvo.desktop", false},
        {"9.1.0", "/amvo_9.1.0_amd64", false},
        {"9.1.0", "/amvo_9.1.0.x86_64.RPM", true},
        {"99999999999999999999999999", "/amvo.deb", false},
        {"9.1.0.0.1", "/amvo.deb", false},
        {"9.1.0000000000", "/amvo.deb", false},
        {"9.1", "/Amvo-9.1-x86_64.AppImage", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.version) + c.downloadPath);
        FeedFields fields;
        fields.version = QString::fromLatin1(c.version);
        fields.downloadPath = QString::fromLatin1(c.downloadPath);
        serveFeed(fields);
        auto updater = makeUpdater();
        updater->checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
        ASSERT_EQ(updater->status().offer.has_value(), c.offered) << updater->status().failure.toStdString();
        if (!c.offered)
            continue;
        updater->installUpdate();
        ASSERT_TRUE(waitFor([&] { return settled(*updater) && !opener.opened.isEmpty(); }))
            << updater->status().failure.toStdString();
        // Taken out of the list, not just read. Otherwise the next offered case would find this
        // opening still there, stop waiting too soon and check the wrong name.
        const QString name = QFileInfo(opener.opened.takeLast().toLocalFile()).fileName();
        // Only the version and the kind of package come from the feed. The rest of the name in its
        // address is dropped, and ".RPM" becomes ".rpm".
        EXPECT_EQ(name, QStringLiteral("amvo-") + fields.version
                      + (fields.downloadPath.endsWith(u".RPM") ? QStringLiteral(".rpm") : QStringLiteral(".AppImage")));
    }
}

TEST_F(FeedUpdaterTest, AFailedCheckWithdrawsTheOlderOfferAndOldDownloadsAreSwept)
{
    preferences.setValue(FeedUpdater::automaticChecksKey, false);
    // Verified downloads of this version and older go; a newer one, the
    // feed's own names and other files stay.
    const QStringList kept{QStringLiteral("amvo-9.1.0.deb"), QStringLiteral("notes.txt"),
                           QStringLiteral("amvo_9.0.1_amd64.deb")};
    const QStringList swept{QStringLiteral("amvo-9.0.2.deb"), QStringLiteral("amvo-8.12.rpm"),
                            QStringLiteral("amvo-9.0.1.AppImage")};
    // The files are empty, so the updater has nothing but their names to go by. The names with an
    // underscore, as the feed writes them, don't match the updater's own pattern with a hyphen.
    for (const QString &name : kept + swept) {
        QFile file(cache.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    serveFeed({});
    auto updater = makeUpdater();
    // Making the updater is enough to start the sweep; no check has been asked for yet.
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(cache.filePath(swept.first())); }));
    QStringList left = QDir(cache.path()).entryList(QDir::Files);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);

    updater->checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
    ASSERT_TRUE(updater->status().offer);
    // The next check meets a server error. The earlier offer must not outlive it, or the user
    // could install something the latest check did not confirm.
    server.route(QStringLiteral("/feed.json"), {500, "broken"});
    updater->checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return settled(*updater); }));
    EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::failed);
    EXPECT_FALSE(updater->status().offer);
    // With the offer gone there is nothing to install, so the call changes nothing and the phase
    // remains failed.
    updater->installUpdate();
    EXPECT_EQ(updater->status().phase, UpdateStatus::Phase::failed);
}

TEST_F(FeedUpdaterTest, AutomaticChecksRunAtMostDailyAndDownloadOnlyWhenAllowed)
{
    serveFeed({});
    // Only downloads are switched on. The switch for automatic checks is left unset, and the check
    // below runs all the same, so checks are on by default.
    preferences.setValue(FeedUpdater::automaticDownloadsKey, true);
    auto updater = makeUpdater();
    // Counts requests for the feed alone, since the server also records the download of the
    // package.
    const auto feedRequests = [&] {
        int count = 0;
        for (const LoopbackHttpServer::Request &request : server.requests())
            count += request.path == QStringLiteral("/feed.json");
        return count;
    };
    // Nothing during start-up.
    clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(FeedUpdater::firstCheckDelay) - 1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(feedRequests(), 0);
    clock.advance(1s);
    // The automatic check finds the release and downloads it, but leaves
    // installing to the user.
    ASSERT_TRUE(waitFor([&] { return updater->status().phase == UpdateStatus::Phase::readyToInstall; }))
        << updater->status().failure.toStdString();
    EXPECT_EQ(feedRequests(), 1);
    EXPECT_TRUE(opener.opened.isEmpty());

    // With the hour that follows, this makes exactly a day since the first check. After 23 hours
    // there is still no new request; the last hour brings the second.
    clock.advance(23h);
    QCoreApplication::processEvents();
    EXPECT_EQ(feedRequests(), 1);
    clock.advance(1h);
    ASSERT_TRUE(waitFor([&] { return feedRequests() == 2 && settled(*updater); }));

    updater->setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(preferences.boolean(FeedUpdater::automaticChecksKey));
    // Three days would be time for several more checks, so an unchanged count shows that the
    // switch took effect in the running updater and not only in the preferences.
    clock.advance(72h);
    QCoreApplication::processEvents();
    EXPECT_EQ(feedRequests(), 2);

    // A new start remembers the last check and the switches.
    updater.reset();
    // The first updater is gone by now, so what the new one knows can only come from the
    // preferences they share.
    auto again = makeUpdater();
    EXPECT_FALSE(again->automaticallyChecksForUpdates());
    EXPECT_TRUE(again->automaticallyDownloadsUpdates());
    // The second check was the last, and the clock has moved 72 hours since. The fake clock stands
    // still between advances, so the times can be compared exactly.
    EXPECT_EQ(again->lastUpdateCheckDate(), clock.now() - std::chrono::duration_cast<std::chrono::milliseconds>(72h));
}

TEST(UpdateFeed, RefusesWhatIsNotAFeedAndOrdersVersions)
{
    const QByteArray signature = QByteArray(64, 's').toBase64();
    // The size is put in without quotes, so that "0" and "1e12" arrive as JSON numbers and are
    // judged by their value and not by their type.
    const auto feed = [&](const QByteArray &version, const QByteArray &url, const QByteArray &size) -> QByteArray {
        return "{\"version\":\"" + version + "\",\"url\":\"" + url + "\",\"size\":" + size + ",\"ed25519\":\""
            + signature + "\"}";
    };
    // The feed that is accepted. The signature only has the right length, which is enough here
    // because parsing takes no key. Most of the refusals below change a single field of this one.
    EXPECT_TRUE(UpdateFeed::parse(feed("1.2.3", "https://example.org/a.deb", "10")));
    EXPECT_FALSE(UpdateFeed::parse(feed("1.2.3", "http://example.org/a.deb", "10")));
    EXPECT_FALSE(UpdateFeed::parse(feed("1.2.3", "https://example.org/a.deb", "0")));
    EXPECT_FALSE(UpdateFeed::parse(feed("1.2.3", "https://example.org/a.deb", "1e12")));
    // The version becomes part of the file's name, so one that could lead out of the cache folder
    // has to be refused.
    EXPECT_FALSE(UpdateFeed::parse(feed("../../x", "https://example.org/a.deb", "10")));
    EXPECT_FALSE(UpdateFeed::parse(feed("12345678901234567890123456", "https://example.org/a.deb", "10")));
    EXPECT_FALSE(UpdateFeed::parse(feed("1.2.3", "https://example.org/amvo.desktop", "10")));
    // The file type is read from the path of the address, not from the query, where ".sh" would
    // otherwise be the last ending.
    EXPECT_EQ(UpdateFeed::parse(feed("1.2.3", "https://example.org/a.deb?x=y.sh", "10"))->fileName(),
              QStringLiteral("amvo-1.2.3.deb"));
    EXPECT_FALSE(UpdateFeed::parse("[]"));
    // One byte over the limit is refused.
    EXPECT_FALSE(UpdateFeed::parse(QByteArray(UpdateFeed::maximumBytes + 1, ' ')));

    // Parts are compared as numbers: 9 is less than 10, though as text "1.9" would come after
    // "1.10". A missing part counts as zero, and a pre-release ranks below its release.
    EXPECT_LT(UpdateFeed::compareVersions(QStringLiteral("1.9"), QStringLiteral("1.10")), 0);
    EXPECT_EQ(UpdateFeed::compareVersions(QStringLiteral("1.4"), QStringLiteral("1.4.0")), 0);
    EXPECT_LT(UpdateFeed::compareVersions(QStringLiteral("1.4-rc1"), QStringLiteral("1.4")), 0);
    EXPECT_GT(UpdateFeed::compareVersions(QStringLiteral("2.0"), QStringLiteral("1.99.99")), 0);

    // A key that is not an Ed25519 public key makes no updater.
    MemoryPreferences preferences;
    FakeClock clock;
    FakeUrlOpener opener;
    EXPECT_EQ(FeedUpdater::make(QUrl(QStringLiteral("https://example.org/feed.json")), QStringLiteral("not a key"),
                                preferences, clock, opener),
              nullptr);
}

} // namespace
