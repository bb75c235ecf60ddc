#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>

class QIODevice;
class QString;

// Decoding of pictures from outside (copied images, image files), under
// one set of caps, each checked before any pixel is decoded. Safe on any
// thread; never run on the main thread.
namespace ImageDecoding {

// The largest picture file decoded for a view (a thumbnail, a wallpaper's
// preview): a larger one is refused by its size, without being opened.
inline constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;

// The most pixels a picture may declare: more than any camera's photo. A
// picture declaring more is refused before decoding, even when it would
// be scaled down while decoding (a small file can declare any size).
inline constexpr qint64 maximumPixels = 128LL * 1024 * 1024;

// The memory one decoded picture may take, as Qt's allocation limit (Qt's
// own default, set on each reader rather than relied on process-wide):
// 8192 x 8192 at four bytes a pixel. A larger full-size picture fails to
// decode instead of taking it.
inline constexpr int allocationLimitMegabytes = 256;

// The picture at full size; null when the bytes are no picture or it is
// larger than the caps.
QImage decode(const QByteArray &bytes);

// The picture of a device scaled, while it is decoded where the format
// allows, to cover size and cropped to it: what a tile or a preview shows.
// Null when it is no picture or larger than the caps.
QImage decodeCovering(QIODevice *device, QSize size);

// The same for a regular file of at most maximumFileBytes: its size is
// looked at first, and anything else (larger, a pipe, a device, gone) is
// never opened.
QImage decodeFileCovering(const QString &path, QSize size);

// PNG bytes of a picture; empty when it cannot be encoded.
QByteArray encodePNG(const QImage &image);

} // namespace ImageDecoding
