#include "TovikTextFieldStyle.h"

#include "theme/TovikStyle.h"

#include <QPainter>
#include <QPainterPath>

QFont TovikTextFieldStyle::font()
{
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

void TovikTextFieldStyle::paintBackground(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = bounds.adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius, cornerRadius);
    painter.fillPath(path, TovikStyle::innerShade().resolved(scheme));
    QColor outline = TovikStyle::hairline().resolved(scheme);
    outline.setAlphaF(float(outline.alphaF() * outlineOpacity));
    painter.strokePath(path, QPen(outline, outlineWidth));
    painter.restore();
}
