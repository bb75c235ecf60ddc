#include "platform/linux/SoundStackModule.h"
#include "platform/linux/sound/QtStreamPlayer.h"

#include "AsyncResult.h"
#include "LoopbackHttpServer.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Three seconds of silence as a WAV file.
QByteArray silence()
{
    const quint32 rate = 8000;
    const quint32 bytes = rate * 3 * 2;
    const auto le32 = [](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        return QByteArray(reinterpret_cast<const char *>(&little), 4);
    };
    const auto le16 = [](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        return QByteArray(reinterpret_cast<const char *>(&little), 2);
    };
    return "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2)
        + le16(2) + le16(16) + "data" + le32(bytes) + QByteArray(int(bytes), '\0');
}

// The real media player against the loopback server: the radio needs a
// failed report for a stream that is not there, and a ready and a playing
// report for one that is.
TEST(QtStreamPlayer, ReportsWhetherTheStreamOpensAndPlays)
{
    LoopbackHttpServer server;
    server.route(QStringLiteral("/live.wav"), {200, silence(), "audio/wav"});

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
    QList<StreamPlayer::ItemStatus> items;
    QObject::connect(&present, &StreamPlayer::itemStatusChanged, &present,
                     [&items](StreamPlayer::ItemStatus status) { items.append(status); });
    AsyncResult<bool> playing;
    const auto reportPlaying = playing.callback();
    QObject::connect(&present, &StreamPlayer::timeControlStatusChanged, &present,
                     [reportPlaying](StreamPlayer::TimeControlStatus status) {
                         if (status == StreamPlayer::TimeControlStatus::playing)
                             reportPlaying(true);
                     });
    present.play();
    EXPECT_TRUE(playing.wait(20000).has_value());
    EXPECT_TRUE(items.contains(StreamPlayer::ItemStatus::readyToPlay));
    EXPECT_FALSE(items.contains(StreamPlayer::ItemStatus::failed));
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
    AsyncResult<bool> playing;
    const auto reportPlaying = playing.callback();
    QObject::connect(player.get(), &StreamPlayer::timeControlStatusChanged, player.get(),
                     [reportPlaying](StreamPlayer::TimeControlStatus status) {
                         if (status == StreamPlayer::TimeControlStatus::playing)
                             reportPlaying(true);
                     });
    player->play();
    EXPECT_TRUE(playing.wait(20000).has_value());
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
