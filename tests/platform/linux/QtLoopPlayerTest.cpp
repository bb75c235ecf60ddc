#include "platform/linux/sound/QtLoopPlayer.h"
#include "platform/linux/sound/SoundThread.h"

#include "AsyncResult.h"
#include "SilentWave.h"
#include "SoundDevice.h"


#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// The media framework starts (scanning its plugins on a fresh home, opening
// the sound devices) when the first player is made, so loops are made and
// driven on a thread of their own; what goes wrong comes back to the
// caller's thread, and a player dropped meanwhile hears nothing.
TEST(QtLoopPlayer, LivesOffTheCallersThreadAndReportsAFailureBackOnIt)
{
    EXPECT_NE(SoundThread::instance(), QThread::currentThread());

    QTemporaryDir folder;
    const QString noise = folder.filePath(QStringLiteral("not-a-sound.wav"));
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x5a'));
    file.close();

    QtLoopPlayer player(noise);
    AsyncResult<QThread *> failedOn;
    const auto report = failedOn.callback();
    player.setFailureHandler([report] { report(QThread::currentThread()); });
    player.setVolume(0.4);
    player.play();
    // Asked, not heard: only the player's report makes it so.
    EXPECT_FALSE(player.isPlaying());
    const std::optional<QThread *> thread = failedOn.wait(30000);
    ASSERT_TRUE(thread.has_value());
    EXPECT_EQ(*thread, QThread::currentThread());
    EXPECT_FALSE(player.isPlaying());

    // Dropped at once: its worker goes on its own thread, quietly.
    auto dropped = std::make_unique<QtLoopPlayer>(noise);
    bool heard = false;
    dropped->setFailureHandler([&heard] { heard = true; });
    dropped->play();
    dropped.reset();
    AsyncResult<bool> never;
    EXPECT_FALSE(never.wait(1500).has_value());
    EXPECT_FALSE(heard);
}

// Without a sound device the framework decodes and "plays" a good file
// without a word of complaint; the loop must still say it cannot play.
TEST(QtLoopPlayer, WithoutASoundDeviceAGoodFileFailsToPlay)
{
    if (hasSoundDevice())
        GTEST_SKIP() << "this machine has a sound device";

    QTemporaryDir folder;
    const QString silence = folder.filePath(QStringLiteral("silence.wav"));
    QFile file(silence);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(silentWave(2.0));
    file.close();

    auto player = std::make_unique<QtLoopPlayer>(silence);
    AsyncResult<QString> failed;
    const auto report = failed.callback();
    // The owner drops the player from inside the handler, as the ambient
    // service does; what the handler holds lives to its end.
    const QString id = QStringLiteral("ocean");
    bool heard = false;
    player->setPlayingHandler([&heard] { heard = true; });
    player->setFailureHandler([report, id, &player] {
        EXPECT_FALSE(player->isPlaying());
        player.reset();
        report(id);
    });
    player->play();
    ASSERT_EQ(failed.wait(30000), std::optional(id));
    EXPECT_FALSE(player);
    EXPECT_FALSE(heard);
}
