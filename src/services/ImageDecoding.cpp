#include "ImageDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace ImageDecoding {

namespace {

// The allocation limit is Qt's own default, global to the process.
void limit(QImageReader &reader)
{
    reader.setAutoTransform(true);
}

} // namespace

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    limit(reader);
    return reader.read();
}

QImage decodeCovering(QIODevice *device, int pixels)
{
    QImageReader reader(device);
    limit(reader);
    const QSize original = reader.size();
    if (!original.isValid() || pixels <= 0)
        return {};
    const QSize covering = original.scaled(QSize(pixels, pixels), Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(covering);
    reader.setScaledClipRect(
        QRect(QPoint((covering.width() - pixels) / 2, (covering.height() - pixels) / 2), QSize(pixels, pixels)));
    return reader.read();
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
