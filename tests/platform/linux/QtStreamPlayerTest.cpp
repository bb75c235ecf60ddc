#include "platform/linux/SoundStackModule.h"
#include "platform/linux/sound/QtStreamPlayer.h"

#include "AsyncResult.h"
#include "LoopbackHttpServer.h"
#include "SilentWave.h"
#include "SoundDevice.h"
#include "SoundThreadGate.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray silence()
{
    return silentWave(3.0);
}

// What an open stream comes to: playing where there is a device to sound
// on; where there is none, the player says so and never claims to play.
struct Heard
{
    explicit Heard(StreamPlayer &player)
    {
        QObject::connect(&player, &StreamPlayer::itemStatusChanged, &player,
                         [this, report = outcome.callback()](StreamPlayer::ItemStatus status) {
                             items.append(status);
                             reportedOn.append(QThread::currentThread());
                             if (status == StreamPlayer::ItemStatus::noSoundDevice)
                                 report(status == expected());
                         });
        QObject::connect(&player, &StreamPlayer::timeControlStatusChanged, &player,
                         [this, report = outcome.callback()](StreamPlayer::TimeControlStatus status) {
                             reportedOn.append(QThread::currentThread());
                             if (status == StreamPlayer::TimeControlStatus::playing) {
                                 claimedPlaying = true;
                                 report(device);
                             }
                         });
    }
    StreamPlayer::ItemStatus expected() const
    {
        return device ? StreamPlayer::ItemStatus::readyToPlay : StreamPlayer::ItemStatus::noSoundDevice;
    }
    // True once the stream came to what this machine should give.
    bool wait() { return outcome.wait(20000) == std::optional(true); }

    const bool device = hasSoundDevice();
    AsyncResult<bool> outcome;
    QList<StreamPlayer::ItemStatus> items;
    QList<QThread *> reportedOn;
    bool claimedPlaying = false;
};

// Declared after the server and before the players: the players' media
// sides, freed on the sound thread, are gone before the server they read
// from is, however long a busy machine takes over them.
struct MediaSidesGoneFirst
{
    ~MediaSidesGoneFirst() { EXPECT_TRUE(SoundThreadGate::drain()); }
};

// The real media player against the loopback server: the radio needs a
// failed report for a stream that is not there, and a ready and a playing
// report for one that is.
TEST(QtStreamPlayer, ReportsWhetherTheStreamOpensAndPlays)
{
    LoopbackHttpServer server;
    server.route(QStringLiteral("/live.wav"), {200, silence(), "audio/wav"});
    const MediaSidesGoneFirst drained;

    QtStreamPlayer missing(server.url(QStringLiteral("/live/playlist.m3u8")), 0.5);
    AsyncResult<bool> failed;
    const auto reportFailed = failed.callback();
    QObject::connect(&missing, &StreamPlayer::itemStatusChanged, &missing, [reportFailed](StreamPlayer::ItemStatus status) {
        if (status == StreamPlayer::ItemStatus::failed)
            reportFailed(true);
    });
    missing.play();
    EXPECT_TRUE(failed.wait(20000).has_value());
    EXPECT_NE(missing.timeControlStatus(), StreamPlayer::TimeControlStatus::playing);

    QtStreamPlayer present(server.url(QStringLiteral("/live.wav")), 0.5);
    Heard heard(present);
    present.play();
    EXPECT_TRUE(heard.wait()) << (heard.device ? "with a sound device" : "without a sound device");
    EXPECT_TRUE(heard.items.contains(heard.expected()));
    EXPECT_FALSE(heard.items.contains(StreamPlayer::ItemStatus::failed));
    EXPECT_EQ(heard.claimedPlaying, heard.device);
    EXPECT_EQ(present.timeControlStatus() == StreamPlayer::TimeControlStatus::playing, heard.device);
}

// The media player is made and driven on the sound thread (making the
// first starts the media framework): nothing reaches the stream while that
// thread is busy, the states come back on the caller's thread, and a
// player dropped meanwhile hears nothing of what its media side still says.
TEST(QtStreamPlayer, LivesOffTheCallersThreadAndReportsBackOnIt)
{
    EXPECT_NE(SoundThread::instance(), QThread::currentThread());
    LoopbackHttpServer server;
    server.route(QStringLiteral("/live.wav"), {200, silence(), "audio/wav"});
    const MediaSidesGoneFirst drained;

    auto gate = std::make_unique<SoundThreadGate>();
    QtStreamPlayer missing(server.url(QStringLiteral("/missing.wav")), 0.5);
    AsyncResult<QThread *> failed;
    QObject::connect(&missing, &StreamPlayer::itemStatusChanged, &missing,
                     [report = failed.callback()](StreamPlayer::ItemStatus status) {
                         if (status == StreamPlayer::ItemStatus::failed)
                             report(QThread::currentThread());
                     });
    missing.setVolume(0.3);
    missing.play();
    AsyncResult<bool> meanwhile;
    EXPECT_FALSE(meanwhile.wait(1000).has_value());
    EXPECT_EQ(failed.calls(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
    gate.reset();
    ASSERT_TRUE(failed.wait(20000).has_value());
    EXPECT_EQ(*failed.wait(), QThread::currentThread());

    QtStreamPlayer present(server.url(QStringLiteral("/live.wav")), 0.5);
    Heard taken(present);
    present.play();
    ASSERT_TRUE(taken.wait());
    EXPECT_EQ(present.timeControlStatus() == StreamPlayer::TimeControlStatus::playing, taken.device);
    EXPECT_EQ(taken.reportedOn, QList<QThread *>(taken.reportedOn.size(), QThread::currentThread()));

    // Dropped while its media side is still to open and play the stream,
    // which it then does and reports, to nobody.
    SoundThreadGate held;
    auto dropped = std::make_unique<QtStreamPlayer>(server.url(QStringLiteral("/live.wav")), 0.5);
    int heard = 0;
    QObject::connect(dropped.get(), &StreamPlayer::timeControlStatusChanged, &present,
                     [&heard](StreamPlayer::TimeControlStatus) { ++heard; });
    dropped->play();
    dropped.reset();
    held.release();
    ASSERT_TRUE(SoundThreadGate::drain());
    EXPECT_EQ(heard, 0);
}

// The program's players come from the sound module, loaded at the first
// sound: the player it makes is the program's own stream player class, so
// the program's connections to its signals hold across the module's edge.
TEST(SoundStackModule, LoadsAtTheFirstSoundAndItsPlayersReport)
{
    LoopbackHttpServer server;
    server.route(QStringLiteral("/live.wav"), {200, silence(), "audio/wav"});
    SoundStackModule sounds({QStringLiteral(AMVO_SOUND_MODULE)});
    EXPECT_FALSE(sounds.isLoaded());

    std::unique_ptr<StreamPlayer> player = sounds.create(server.url(QStringLiteral("/live.wav")), 0.5);
    ASSERT_TRUE(player);
    EXPECT_TRUE(sounds.isLoaded());
    Heard heard(*player);
    player->play();
    EXPECT_TRUE(heard.wait());
    // One class on both sides: the module's player derives from the
    // program's own meta-object, not a copy of it.
    EXPECT_TRUE(player->metaObject()->inherits(&StreamPlayer::staticMetaObject));
}

TEST(SoundStackModule, WithoutTheModuleNothingPlaysAndNothingBreaks)
{
    SoundStackModule sounds({QStringLiteral("/nonexistent/libamvo_sound.so")});
    EXPECT_FALSE(sounds.create(QUrl(QStringLiteral("http://127.0.0.1:9/")), 0.5));
    EXPECT_FALSE(sounds.create(QStringLiteral("/nonexistent/loop.wav")));
    EXPECT_FALSE(sounds.play(QStringLiteral("/nonexistent/alert.wav"), 1.0));
    sounds.beep();
    EXPECT_FALSE(sounds.isLoaded());
}

} // namespace
