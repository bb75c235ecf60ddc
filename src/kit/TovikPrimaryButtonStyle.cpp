#include "TovikPrimaryButtonStyle.h"

#include "TovikButtonPainter.h"
#include "theme/TovikStyle.h"

QFont TovikPrimaryButtonStyle::font()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    return font;
}

QColor TovikPrimaryButtonStyle::labelColor(TovikTheme theme, double heroColorLuminance)
{
    if (theme != TovikTheme::heroLight)
        return Qt::black;
    return heroColorLuminance < 0.56 ? QColor(Qt::white) : QColor::fromRgbF(0.07f, 0.08f, 0.095f);
}

QColor TovikPrimaryButtonStyle::fillColor(TovikTheme theme, const QColor &heroColor)
{
    return TovikThemes::accent(theme, heroColor);
}

void TovikPrimaryButtonStyle::paint(QPainter &painter, const QRectF &bounds, const QString &text, double pressed,
                                    const QString &symbol)
{
    const TovikTheme theme = TovikThemes::current();
    QColor fill = fillColor(theme, TovikStyle::heroColor());
    fill.setAlphaF(float(fill.alphaF() * (1 - pressed * (1 - pressedFillOpacity))));
    TovikButtonPainter::paint(painter, bounds, text, font(), labelColor(theme, TovikStyle::heroColorLuminance()), fill,
                              QColor(), 0, cornerRadius, 1 - pressed * (1 - pressedScale), symbol);
}
