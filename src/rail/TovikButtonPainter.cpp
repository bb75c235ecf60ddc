#include "TovikButtonPainter.h"

#include "theme/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace TovikButtonPainter {

void paint(QPainter &painter, const QRectF &bounds, const QString &text, const QFont &font, const QColor &label,
           const QColor &fill, const QColor &outline, double outlineWidth, double cornerRadius, double scale,
           const QString &symbol)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());

    // The outline is a stroke of the shape itself, half inside and half out.
    const QRectF shape = bounds.adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius, cornerRadius);
    painter.fillPath(path, fill);
    if (outline.isValid() && outlineWidth > 0)
        painter.strokePath(path, QPen(outline, outlineWidth));

    painter.setFont(font);
    painter.setPen(label);
    if (symbol.isEmpty()) {
        painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text);
    } else {
        const QFontMetricsF metrics(font);
        const double side = font.pixelSize() > 0 ? font.pixelSize() + 1.0 : metrics.height() * 0.8;
        const double width = symbolAdvance(symbol, font) + metrics.horizontalAdvance(text);
        const bool rightToLeft = painter.layoutDirection() == Qt::RightToLeft;
        const double start = bounds.center().x() - width / 2;
        const double symbolX = rightToLeft ? start + width - side : start;
        const QRectF symbolRect(symbolX, bounds.center().y() - side / 2, side, side);
        painter.drawImage(symbolRect, SymbolImage::image(symbol, symbolRect.size(), label, painter.device()->devicePixelRatioF()));
        const QRectF textRect(rightToLeft ? start : start + symbolAdvance(symbol, font), bounds.top(),
                              metrics.horizontalAdvance(text) + 1, bounds.height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }
    painter.restore();
}

double symbolAdvance(const QString &symbol, const QFont &font)
{
    if (symbol.isEmpty())
        return 0;
    const double side = font.pixelSize() > 0 ? font.pixelSize() + 1.0 : QFontMetricsF(font).height() * 0.8;
    return side + 5;
}

} // namespace TovikButtonPainter
