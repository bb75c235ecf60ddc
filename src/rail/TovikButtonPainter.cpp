#include "TovikButtonPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace TovikButtonPainter {

void paint(QPainter &painter, const QRectF &bounds, const QString &text, const QFont &font, const QColor &label,
           const QColor &fill, const QColor &outline, double outlineWidth, double cornerRadius, double scale)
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
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace TovikButtonPainter
