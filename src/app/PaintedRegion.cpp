#include "PaintedRegion.h"

#include "rail/WindowCut.h"

#include <QImage>
#include <QWidget>

QImage PaintedRegion::render(QWidget &window)
{
    const qreal ratio = window.devicePixelRatioF();
    QImage image((QSizeF(window.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const WindowCut::Taking taking;
    // Without the window background: a translucent window has none.
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QList<QRect> PaintedRegion::rectangles(const QImage &source)
{
    const QImage image = source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QList<QRect> result;
    QList<QPair<int, int>> band;   // spans [from, to) of the open band
    QList<QPair<int, int>> spans;
    int bandTop = 0;

    const auto closeBand = [&](int bottom) {
        for (const auto &[from, to] : band)
            result.append(QRect(from, bandTop, to - from, bottom - bandTop));
    };

    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        spans.clear();
        int start = -1;
        for (int x = 0; x < width; ++x) {
            const bool painted = qAlpha(row[x]) >= alphaThreshold;
            if (painted && start < 0)
                start = x;
            else if (!painted && start >= 0) {
                spans.append({start, x});
                start = -1;
            }
        }
        if (start >= 0)
            spans.append({start, width});
        if (spans != band) {
            closeBand(y);
            band = spans;
            bandTop = y;
        }
    }
    closeBand(height);
    return result;
}
