// Pictures from outside are bounded before decoding: a file over the cap
// by its size, unopened; a picture declaring too many pixels by its header,
// even when it would be scaled down while decoding.
#include "AllocationCount.h"
#include "FileOpens.h"
#include "services/ImageDecoding.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

QByteArray encoded(const char *format, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small JPEG whose frame header declares width x height.
QByteArray jpegDeclaring(quint16 width, quint16 height)
{
    QByteArray bytes = encoded("JPG");
    const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (frame < 0)
        return {};
    qToBigEndian(height, bytes.data() + frame + 5);
    qToBigEndian(width, bytes.data() + frame + 7);
    return bytes;
}

// A small PNG whose header chunk declares width x height (its checksum
// made to match).
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray bytes = encoded("PNG");
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    qToBigEndian(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

TEST(ImageDecoding, APictureDeclaringTooManyPixelsIsRefusedBeforeDecoding)
{
    QTemporaryDir folder;
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"JPEG of 60000 x 60000", jpegDeclaring(60000, 60000)},
        {"PNG of 60000 x 60000", pngDeclaring(60000, 60000)},
        {"PNG of 200000 x 1000", pngDeclaring(200000, 1000)},
    };
    for (const auto &c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        ASSERT_LT(c.bytes.size(), 4096) << c.name;
        const QString path = folder.filePath(QStringLiteral("declared"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();

        AllocationCount allocations;
        EXPECT_TRUE(ImageDecoding::decode(c.bytes).isNull()) << c.name;
        EXPECT_TRUE(ImageDecoding::decodeFileCovering(path, QSize(254, 214)).isNull()) << c.name;
        // Not even a scaled-down pass over the declared pixels was made.
        if (AllocationCount::available()) {
            EXPECT_LT(allocations.bytes(), 4 * 1024 * 1024) << c.name;
        }
    }

    // The same small pictures as they really are decode, to the size asked.
    const QString real = folder.filePath(QStringLiteral("real.jpg"));
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded("JPG", QSize(640, 480)));
    file.close();
    EXPECT_EQ(ImageDecoding::decodeFileCovering(real, QSize(254, 214)).size(), QSize(254, 214));
    EXPECT_EQ(ImageDecoding::decode(pngDeclaring(64, 48)).size(), QSize(64, 48));
}

TEST(ImageDecoding, AFileOverTheCapOrNotAFileIsNeverOpened)
{
    QTemporaryDir folder;
    // A sparse gigabyte: nothing on disk, but a gigabyte by its size.
    QFile huge(folder.filePath(QStringLiteral("huge.jpg")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(encoded("JPG"));
    ASSERT_TRUE(huge.resize(qint64(1) << 30));
    huge.close();
    QFile atCap(folder.filePath(QStringLiteral("over.jpg")));
    ASSERT_TRUE(atCap.open(QIODevice::WriteOnly));
    ASSERT_TRUE(atCap.resize(ImageDecoding::maximumFileBytes + 1));
    atCap.close();
    const QString pipe = folder.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    FileOpens opens({huge.fileName(), atCap.fileName(), pipe});
    ASSERT_TRUE(opens.valid());
    for (const QString &path : {huge.fileName(), atCap.fileName(), pipe, folder.path(),
                                folder.filePath(QStringLiteral("missing.jpg"))})
        EXPECT_TRUE(ImageDecoding::decodeFileCovering(path, QSize(100, 100)).isNull()) << path.toStdString();
    EXPECT_EQ(opens.take(), 0);
}

} // namespace
