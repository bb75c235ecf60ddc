#include "services/SoundscapeLoopLibrary.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

struct Decoded
{
    std::vector<qint16> samples;
    int channels = 0;
    QString error;
};

// Decodes through the same multimedia back end that plays the loops.
Decoded decode(const QString &path)
{
    Decoded result;
    QAudioDecoder decoder;
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(1);
    format.setSampleRate(32000);
    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(path));
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        const QAudioBuffer buffer = decoder.read();
        result.channels = buffer.format().channelCount();
        const qint16 *data = buffer.constData<qint16>();
        result.samples.insert(result.samples.end(), data, data + buffer.sampleCount());
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&](QAudioDecoder::Error) {
        result.error = decoder.errorString();
        loop.quit();
    });
    // A guard against a back end that never answers, not a timing assumption.
    QTimer::singleShot(60000, &loop, [&] {
        result.error = QStringLiteral("no answer from the decoder");
        loop.quit();
    });
    decoder.start();
    loop.exec();
    return result;
}

} // namespace

TEST(SoundscapeLoops, EachLoopIsMadeOnceDecodesAndMeetsItselfWithoutAClick)
{
    QTemporaryDir cache;
    const QString folder = cache.path() + u"/Amvo_Soundscapes_v1";
    for (const QString &name : {SoundscapeLoopLibrary::oceanFile, SoundscapeLoopLibrary::forestFile,
                                SoundscapeLoopLibrary::rainFile, SoundscapeLoopLibrary::streamFile}) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<QString> path = SoundscapeLoopLibrary::locateIn(folder, name);
        ASSERT_TRUE(path);
        const QFileInfo made(*path);
        EXPECT_EQ(made.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        const QDateTime madeAt = made.lastModified();
        const qint64 inode = made.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();
        EXPECT_EQ(SoundscapeLoopLibrary::locateIn(folder, name), path);
        EXPECT_EQ(QFileInfo(*path).fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch(), inode);
        EXPECT_EQ(QFileInfo(*path).lastModified(), madeAt);

        const Decoded decoded = decode(*path);
        ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        ASSERT_GT(decoded.samples.size(), size_t(32000 * 10)); // at least ten seconds
        EXPECT_EQ(decoded.channels, 1);

        // The last sample leads into the first as smoothly as any two
        // neighbours inside the loop: no step a listener hears as a click.
        const int seam = std::abs(int(decoded.samples.back()) - int(decoded.samples.front()));
        EXPECT_LE(seam, 328) << "seam step " << seam; // 1% of full scale

        int loudest = 0;
        for (qint16 sample : decoded.samples)
            loudest = std::max(loudest, std::abs(int(sample)));
        EXPECT_GT(loudest, 3000); // not silence
    }
    EXPECT_FALSE(SoundscapeLoopLibrary::locateIn(folder, u"05_Thunder.wav"_qs));
}
