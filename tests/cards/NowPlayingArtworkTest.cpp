// Artwork of the now-playing hero: decoded off the interface thread at the
// size shown, from local files, data: addresses and https only, capped, and
// kept for the next ask.
#include "cards/soundscapes/NowPlayingArtwork.h"

#include "LoopbackHttpServer.h"
#include "QtPoolHeld.h"
#include "WaitFor.h"
#include "platform/linux/network/QtHttpClient.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A plain colour in a lossless format, so tests can compare a decoded pixel exactly, even after
// scaling. The default size is not square, which lets a test see how the picture is fitted.
QByteArray png(QColor colour, QSize size = QSize(400, 300))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The loader is declared last and so destroyed first, while the receiver and the folder still
// exist.
struct NowPlayingArtworkTest : testing::Test
{
    // The cache is shared by all loaders, so it is emptied before each test to keep one test's
    // pictures out of the next.
    void SetUp() override { NowPlayingArtwork::clearCache(); }

    // The file is closed on return, so the bytes are written out before anyone loads the path.
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.path() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Loads and waits for the answer; answered tells whether one came.
    QImage load(const QUrl &url, bool *answered = nullptr)
    {
        // Tells no answer apart from an answer with a null image. Both return a null image, so a
        // test that expects one should also look at answered.
        std::optional<QImage> result;
        artwork.load(url, QSize(100, 100), &receiver, [&](const QImage &image) { result = image; });
        const bool came = waitFor([&] { return result.has_value(); }, 5000);
        if (answered)
            *answered = came;
        return result.value_or(QImage());
    }

    QTemporaryDir folder;
    QObject receiver;
    // Has no network client, so only local files and data: addresses can give a picture here.
    NowPlayingArtwork artwork{nullptr};
};

TEST_F(NowPlayingArtworkTest, LocalPicturesAreDecodedAtTheSizeShownAndKept)
{
    const QString path = write(QStringLiteral("art.png"), png(Qt::red));
    const QImage image = load(QUrl::fromLocalFile(path));
    ASSERT_FALSE(image.isNull());
    // Covers 100 x 100 without keeping the full 400 x 300.
    EXPECT_EQ(image.size(), QSize(133, 100));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));

    // Kept: the next ask finds the file unchanged and answers with the
    // picture already decoded (the very same pixels).
    EXPECT_EQ(load(QUrl::fromLocalFile(path)).cacheKey(), image.cacheKey());

    // The same name with a new picture is a new picture.
    QFile::remove(path);
    write(QStringLiteral("art.png"), png(Qt::blue, QSize(200, 200)));
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    EXPECT_EQ(load(QUrl::fromLocalFile(path)).pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(NowPlayingArtworkTest, DecodingNeverQueuesBehindTheToolkitsOwnWork)
{
    // A picture small enough that decoding it asks nothing of Qt's pool.
    const QString path = write(QStringLiteral("small.png"), png(Qt::green, QSize(120, 90)));
    // Lasts until the end of the test, so the answer has to come while the pool is still held.
    const QtPoolHeld held;
    bool answered = false;
    EXPECT_EQ(load(QUrl::fromLocalFile(path), &answered).pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(answered);
}

TEST_F(NowPlayingArtworkTest, WhatCannotBeShownGivesThePlaceholder)
{
    const QString pipe = folder.path() + QStringLiteral("/pipe");
    // Opening a pipe to read normally blocks until someone opens it to write, and nobody does
    // here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile huge(folder.path() + QStringLiteral("/huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(png(Qt::green));
    // The file still begins with a complete picture, so its size, one byte over the cap, is the
    // reason to refuse it.
    ASSERT_TRUE(huge.resize(NowPlayingArtwork::maximumBytes + 1));
    huge.close();

    const struct
    {
        const char *name;
        QUrl url;
    } cases[] = {
        {"missing file", QUrl::fromLocalFile(folder.path() + QStringLiteral("/none.png"))},
        {"not a picture", QUrl::fromLocalFile(write(QStringLiteral("notes.txt"), "just some text"))},
        {"a pipe", QUrl::fromLocalFile(pipe)},
        {"a folder", QUrl::fromLocalFile(folder.path())},
        {"over the cap", QUrl::fromLocalFile(huge.fileName())},
        {"plain http", QUrl(QStringLiteral("http://127.0.0.1:9/art.png"))},
        {"https without a network", QUrl(QStringLiteral("https://127.0.0.1:9/art.png"))},
        {"another scheme", QUrl(QStringLiteral("ftp://example.org/art.png"))},
    };
    // Each case must answer as well as give no picture; a load that stayed silent would look the
    // same by its image alone.
    for (const auto &c : cases) {
        bool answered = false;
        EXPECT_TRUE(load(c.url, &answered).isNull()) << c.name;
        EXPECT_TRUE(answered) << c.name;
    }
}

TEST_F(NowPlayingArtworkTest, HttpsPicturesAreFetchedWithinTheCap)
{
    const QString fixtures = QStringLiteral(AMVO_TEST_FIXTURES "/updates/");
    LoopbackHttpServer server{
        LoopbackHttpServer::Tls{fixtures + QStringLiteral("server.pem"), fixtures + QStringLiteral("server.key")}};
    // The server's certificate is signed by the fixtures' own authority, which no system trusts.
    // Adding it to the default lets the TLS handshake succeed, and must come before the first
    // request.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(QSslCertificate::fromPath(fixtures + QStringLiteral("ca.pem")));
    QSslConfiguration::setDefaultConfiguration(trusting);
    QNetworkAccessManager access;
    QtHttpClient network{access};
    // A loader with a network client, unlike the fixture's own.
    NowPlayingArtwork remote{&network};

    server.route(QStringLiteral("/art.png"), {200, png(Qt::red), "image/png"});
    server.route(QStringLiteral("/gone.png"), {404, "not here", "text/plain"});
    LoopbackHttpServer::Answer declaredHuge{200, png(Qt::red), "image/png"};
    // The body is small but the header announces one byte over the cap, so the declared length
    // alone must be enough to refuse it.
    declaredHuge.declaredLength = NowPlayingArtwork::maximumBytes + 1;
    server.route(QStringLiteral("/declared-huge.png"), declaredHuge);
    // Sent in chunks, so no length is announced. The body begins with a valid picture and then
    // runs past the cap, which only counting the received bytes can reveal.
    LoopbackHttpServer::Answer endless{200, png(Qt::red) + QByteArray(NowPlayingArtwork::maximumBytes, '\0'), "image/png"};
    endless.chunked = true;
    server.route(QStringLiteral("/endless.png"), endless);

    // Like load, but through the loader with a network and with a longer wait, as the answer has
    // to cross a TLS connection.
    const auto fetch = [&](const QString &path) {
        std::optional<QImage> result;
        remote.load(server.url(path), QSize(100, 100), &receiver, [&](const QImage &image) { result = image; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }, 15000)) << qPrintable(path);
        return result.value_or(QImage());
    };
    EXPECT_EQ(fetch(QStringLiteral("/art.png")).pixelColor(10, 10), QColor(Qt::red));
    for (const QString &refused : {QStringLiteral("/gone.png"), QStringLiteral("/declared-huge.png"),
                                   QStringLiteral("/endless.png")})
        EXPECT_TRUE(fetch(refused).isNull()) << qPrintable(refused);
}

TEST_F(NowPlayingArtworkTest, AFileIsLookedAtBeforeItIsOpenedAndNeverOnTheCallersThread)
{
    // A pipe, a device and a file over the cap are refused without being
    // opened: the kernel reports every open of a watched file.
    const QString pipe = folder.path() + QStringLiteral("/cover.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile huge(folder.path() + QStringLiteral("/huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(NowPlayingArtwork::maximumBytes + 1));
    huge.close();
    const QString picture = write(QStringLiteral("art.png"), png(Qt::red));

    // Non-blocking, so that reading ends when no events are left instead of waiting for the next
    // one.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Watched only after the files were written, so the opens made by the test itself are not
    // reported.
    for (const QString &path : {pipe, huge.fileName(), picture})
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN), 0);
    // Empties the queue and returns one entry per open, so each call covers only what happened
    // since the call before.
    const auto opens = [watch] {
        QList<int> watched;
        // Aligned for the event structure, because the bytes are read in place as events.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            if (got <= 0)
                return watched;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                watched.append(event->wd);
                // Events vary in length: a fixed part, then len bytes of name. Stepping by the
                // structure's size alone would land inside a name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    };

    // Never answered before load returns: even the look happens on a worker.
    bool answered = false;
    artwork.load(QUrl::fromLocalFile(pipe), QSize(100, 100), &receiver, [&](const QImage &) { answered = true; });
    // No events have been processed since load returned, so an answer here could only have come
    // from inside the call.
    EXPECT_FALSE(answered);
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_TRUE(load(QUrl::fromLocalFile(huge.fileName())).isNull());
    // This device reports a size of zero but never runs out of bytes, so a size check alone would
    // let it through. It is not among the watched files; here only the null image is checked.
    EXPECT_TRUE(load(QUrl::fromLocalFile(QStringLiteral("/dev/zero"))).isNull());
    // Speaks for the pipe and the large file, both of which have been answered by now.
    EXPECT_TRUE(opens().isEmpty());

    // A picture is opened once; asked again unchanged, not at all.
    ASSERT_FALSE(load(QUrl::fromLocalFile(picture)).isNull());
    // Reading the picture must take a single open, checks included. This also empties the queue,
    // so the next check sees only the second load.
    EXPECT_EQ(opens().size(), 1);
    ASSERT_FALSE(load(QUrl::fromLocalFile(picture)).isNull());
    EXPECT_TRUE(opens().isEmpty());
    ::close(watch);
}

TEST_F(NowPlayingArtworkTest, DataAddressesAreDecoded)
{
    const QUrl url(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(Qt::darkGreen).toBase64()));
    EXPECT_EQ(load(url).pixelColor(5, 5), QColor(Qt::darkGreen));
    // A well-formed data: address whose content is text still answers, with a null image.
    EXPECT_TRUE(load(QUrl(QStringLiteral("data:text/plain,hello"))).isNull());
}

TEST_F(NowPlayingArtworkTest, AnswersNeverReachAReceiverThatIsGone)
{
    const QString path = write(QStringLiteral("art.png"), png(Qt::red));
    bool called = false;
    {
        // Destroyed at the closing brace, before this thread has processed any events, so an
        // answer posted for it has nowhere to go.
        QObject shortLived;
        artwork.load(QUrl::fromLocalFile(path), QSize(50, 50), &shortLived, [&](const QImage &) { called = true; });
    }
    // Another ask for the same picture shows the first one has finished.
    load(QUrl::fromLocalFile(path));
    // Delivers anything still waiting, so the check below does not pass merely because an answer
    // was late.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(NowPlayingArtworkTest, ALoaderGoneWhileDecodingAnswersNothing)
{
    // Large, so that decoding is likely to be still under way when the loader goes.
    const QString path = write(QStringLiteral("big.png"), png(Qt::red, QSize(2000, 2000)));
    bool called = false;
    auto loader = std::make_unique<NowPlayingArtwork>(nullptr);
    loader->load(QUrl::fromLocalFile(path), QSize(100, 100), &receiver, [&](const QImage &) { called = true; });
    // The receiver stays alive here, so it is the loader's end alone that must silence the answer.
    loader.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
