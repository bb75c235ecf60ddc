#include "TovikButtonPainter.h"

#include "RailPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace TovikButtonPainter {

namespace {
constexpr double symbolGap = 6;

double symbolSide(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() + 2 : 14;
}
} // namespace

double labelWidth(const QString &text, const QFont &font, const QString &symbol)
{
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    if (symbol.isEmpty())
        return textWidth;
    return symbolSide(font) + (text.isEmpty() ? 0 : symbolGap + textWidth);
}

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
        // The symbol and the text as one group in the middle, the symbol on
        // the leading side; a text too long for the room is cut short.
        const double side = symbolSide(font);
        const double room = std::max(0.0, bounds.width() - 16);
        const double width = std::min(labelWidth(text, font, symbol), room);
        const bool rtl = painter.layoutDirection() == Qt::RightToLeft;
        const double start = bounds.center().x() - width / 2;
        const QRectF symbolFrame(rtl ? start + width - side : start, bounds.center().y() - side / 2, side, side);
        RailPainting::drawSymbol(painter, symbol, symbolFrame, font.pixelSize(), label);
        if (!text.isEmpty()) {
            const double textWidth = std::max(0.0, width - side - symbolGap);
            const QRectF textFrame(rtl ? start : start + side + symbolGap, bounds.top(), textWidth, bounds.height());
            const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, textWidth + 0.5);
            painter.drawText(textFrame, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, shown);
        }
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
