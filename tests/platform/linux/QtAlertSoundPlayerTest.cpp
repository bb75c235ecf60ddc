#include "platform/linux/sound/QtAlertSoundPlayer.h"
#include "platform/linux/sound/QtAlertSoundWorker.h"

#include "AsyncResult.h"
#include "SilentWave.h"
#include "SoundThreadGate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct Started
{
    double duration;
    QThread *thread;
};

QString written(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The file is read and the effect made on the sound thread (the first
// effect connects to the sound server): the caller hears nothing until
// that thread has done it, and then hears it on its own thread, a file
// that cannot be played as a length of 0. A handle dropped meanwhile hears
// nothing.
TEST(QtAlertSoundPlayer, PlaysOnTheSoundThreadAndTellsTheLengthBackOnTheCallers)
{
    EXPECT_NE(SoundThread::instance(), QThread::currentThread());
    QTemporaryDir folder;
    const QString wave = written(folder, QStringLiteral("alert.wav"), silentWave(0.5));
    QtAlertSoundPlayer sounds;

    SoundThreadGate gate;
    const std::shared_ptr<AlertSoundPlayer::Sound> sound = sounds.play(wave, 0.4);
    ASSERT_TRUE(sound);
    AsyncResult<Started> started;
    sound->whenStarted([report = started.callback()](double duration) { report({duration, QThread::currentThread()}); });
    QCoreApplication::processEvents();
    EXPECT_EQ(started.calls(), 0);
    gate.release();
    ASSERT_TRUE(started.wait(30000).has_value());
    EXPECT_DOUBLE_EQ(started.wait()->duration, 0.5);
    EXPECT_EQ(started.wait()->thread, QThread::currentThread());
    // Asked again, it is told at once.
    double again = -1;
    sound->whenStarted([&again](double duration) { again = duration; });
    EXPECT_DOUBLE_EQ(again, 0.5);

    const QString unplayable[] = {
        folder.filePath(QStringLiteral("missing.wav")),
        folder.path(),
        written(folder, QStringLiteral("noise.wav"), QByteArray(4096, '\x5a')),
    };
    for (const QString &path : unplayable) {
        const std::shared_ptr<AlertSoundPlayer::Sound> refused = sounds.play(path, 0.4);
        ASSERT_TRUE(refused);
        AsyncResult<Started> told;
        refused->whenStarted([report = told.callback()](double duration) { report({duration, QThread::currentThread()}); });
        ASSERT_TRUE(told.wait(30000).has_value()) << qPrintable(path);
        EXPECT_EQ(told.wait()->duration, 0.0) << qPrintable(path);
        EXPECT_EQ(told.wait()->thread, QThread::currentThread()) << qPrintable(path);
    }

    // Dropped before the sound thread got to it: it still starts and tells
    // the length there, to nobody, and is freed.
    SoundThreadGate held;
    std::shared_ptr<AlertSoundPlayer::Sound> dropped = sounds.play(wave, 0.4);
    bool heard = false;
    dropped->whenStarted([&heard](double) { heard = true; });
    dropped.reset();
    held.release();
    ASSERT_TRUE(SoundThreadGate::drain());
    EXPECT_FALSE(heard);
}

// The length comes from the header's format and data chunks; a header cut
// short anywhere is no sound, and nothing past its end is read.
TEST(QtAlertSoundWorker, WaveDurationFromTheHeader)
{
    const QByteArray wave = silentWave(1.5, 44100).left(44);
    QByteArray listed = wave.left(12) + QByteArray("LIST\x04\x00\x00\x00info", 12) + wave.mid(12);
    QByteArray cutInFormat = wave.left(12) + QByteArray("junk\x10\x00\x00\x00", 8) + QByteArray(16, '\0') + wave.mid(12, 18);
    const struct
    {
        const char *name;
        QByteArray header;
        double duration;
    } cases[] = {
        {"canonical", wave, 1.5},
        {"another chunk first", listed, 1.5},
        {"too short", wave.left(43), 0},
        {"not RIFF", "RIFX" + wave.mid(4), 0},
        {"not WAVE", wave.left(8) + "AVI " + wave.mid(12), 0},
        {"no data chunk", wave.left(36) + QByteArray(16, '\0'), 0},
        {"cut inside the format's byte rate", cutInFormat, 0},
    };
    for (const auto &c : cases) {
        // Copied to a buffer of its exact size, so a read past the end is
        // caught by the address sanitiser.
        const auto exact = std::make_unique<char[]>(std::size_t(c.header.size()));
        std::memcpy(exact.get(), c.header.constData(), std::size_t(c.header.size()));
        EXPECT_DOUBLE_EQ(QtAlertSoundWorker::waveDuration(QByteArray::fromRawData(exact.get(), c.header.size())),
                         c.duration)
            << c.name;
    }
}

} // namespace
