#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

// Decoding of pictures from outside (copied images, image files), under
// one set of caps. Safe on any thread; never run on the main thread.
namespace ImageDecoding {

// The cap on the memory of one decoded picture is Qt's own
// (QImageReader::allocationLimit(), 256 MiB by default: 8192 x 8192 at four
// bytes a pixel); a larger picture fails to decode instead of taking it.

// The picture at full size; null when the bytes are no picture or it is
// larger than the cap.
QImage decode(const QByteArray &bytes);

// The picture of a device scaled, while it is decoded where the format
// allows, to cover a square of pixels and cropped to it: what a small tile
// shows. Null when it is no picture or larger than the cap.
QImage decodeCovering(QIODevice *device, int pixels);

// PNG bytes of a picture; empty when it cannot be encoded.
QByteArray encodePNG(const QImage &image);

} // namespace ImageDecoding
