#include "platform/linux/QtStreamPlayer.h"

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

} // namespace
