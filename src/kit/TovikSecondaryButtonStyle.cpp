#include "TovikSecondaryButtonStyle.h"

#include "TovikButtonPainter.h"
#include "theme/TovikStyle.h"

QFont TovikSecondaryButtonStyle::font()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    return font;
}

void TovikSecondaryButtonStyle::paint(QPainter &painter, const QRectF &bounds, const QString &text, double pressed,
                                      TovikColorScheme scheme, const QString &symbol)
{
    QColor fill = TovikStyle::surfaceRaised().resolved(scheme);
    fill.setAlphaF(float(fill.alphaF() * (1 - pressed * (1 - pressedFillOpacity))));
    QColor outline = TovikStyle::hairline().resolved(scheme);
    outline.setAlphaF(float(outline.alphaF() * outlineOpacity));
    TovikButtonPainter::paint(painter, bounds, text, font(), TovikStyle::text().resolved(scheme), fill, outline,
                              outlineWidth, cornerRadius, 1 - pressed * (1 - pressedScale), symbol);
}
