#include "ImageDecoding.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ImageDecoding {

namespace {

void limit(QImageReader &reader)
{
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMegabytes);
}

bool withinPixelCap(QSize declared)
{
    return qint64(declared.width()) * qint64(declared.height()) <= maximumPixels;
}

} // namespace

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    limit(reader);
    // A format that cannot tell its size beforehand is left to the
    // allocation limit.
    const QSize declared = reader.size();
    if (declared.isValid() && !withinPixelCap(declared))
        return {};
    return reader.read();
}

QImage decodeCovering(QIODevice *device, QSize size)
{
    QImageReader reader(device);
    limit(reader);
    const QSize original = reader.size();
    if (!original.isValid() || original.isEmpty() || size.isEmpty() || !withinPixelCap(original))
        return {};
    const QSize covering = original.scaled(size, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(covering);
    reader.setScaledClipRect(
        QRect(QPoint((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2), size));
    return reader.read();
}

QImage decodeFileCovering(const QString &path, QSize size)
{
    // Looked at by name first: a file over the cap is refused unopened,
    // and opening a device or a pipe could do something or wait.
    const QByteArray name = QFile::encodeName(path);
    struct stat looked {};
    if (::stat(name.constData(), &looked) != 0 || !S_ISREG(looked.st_mode) || looked.st_size <= 0
        || looked.st_size > maximumFileBytes)
        return {};
    // Opened without waiting, and read only while it is still the file
    // looked at (it may have been swapped for a pipe in between).
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat opened {};
    QFile file;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev
        || opened.st_ino != looked.st_ino || opened.st_size > maximumFileBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return decodeCovering(&file, size);
}

QByteArray encodePNG(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace ImageDecoding
