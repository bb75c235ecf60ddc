/*
 * Draws a widget over a vertical gradient and writes pictures to disk; save() returns false when
 * the write fails.
 */
#include "DocScreenshot.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace DocScreenshot {

QImage onDesktop(QWidget &widget)
{
    widget.show();
    QApplication::processEvents();
    const QPixmap panel = widget.grab();
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that drawing uses the widget's logical units: at a ratio of
    // 2, a widget 300 wide fills 600 pixels.
    image.setDevicePixelRatio(panel.devicePixelRatio());
    QPainter painter(&image);
    QLinearGradient desktop(0, 0, 0, widget.height());
    desktop.setColorAt(0, QColor(0x4a, 0x5d, 0x73));
    desktop.setColorAt(1, QColor(0x2f, 0x3d, 0x4f));
    painter.fillRect(QRectF(QPointF(), QSizeF(widget.size())), desktop);
    painter.drawPixmap(0, 0, panel);
    painter.end();
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (!image.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace DocScreenshot
