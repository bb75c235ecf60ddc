#include "ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace ColorContrast {

namespace {

double luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor &top, const QColor &below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

namespace {

QColor reaching(const QColor &text, const QColor &ground, double least)
{
    if (contrast(over(text, ground), ground) >= least)
        return text;
    const bool lightGround = luminance(ground) > 0.18;
    QColor result = over(text, ground);
    for (int step = 0; step < 60 && contrast(result, ground) < least; ++step)
        result = lightGround ? result.darker(106) : result.lighter(106);
    // Black or white as the last resort, for colours that lightening cannot
    // move (pure black has no hue to lighten).
    if (contrast(result, ground) < least)
        result = lightGround ? QColor(Qt::black) : QColor(Qt::white);
    return result;
}

} // namespace

QColor readable(const QColor &text, const QColor &ground)
{
    return reaching(text, ground, 4.6);
}

QColor outline(const QColor &shape, const QColor &ground)
{
    // Above the 3:1 a shape needs, for the pixels of a curved edge that
    // the outline covers only in part.
    return reaching(shape, ground, 3.5);
}

QColor cardGround(TovikColorScheme scheme)
{
    return scheme == TovikColorScheme::dark ? QColor(0x26, 0x26, 0x29) : QColor(0xf1, 0xf1, 0xef);
}

} // namespace ColorContrast
