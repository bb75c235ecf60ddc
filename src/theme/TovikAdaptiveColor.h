#pragma once

#include "TovikColorScheme.h"

#include <QColor>

// A colour with one value for light and one for dark appearance; the
// scheme a view is drawn in picks one at paint time.
struct TovikAdaptiveColor
{
    QColor light;
    QColor dark;

    TovikAdaptiveColor() = default;
    TovikAdaptiveColor(QColor lightColor, QColor darkColor) : light(lightColor), dark(darkColor) {}
    // The same colour in both appearances.
    TovikAdaptiveColor(QColor color) : light(color), dark(color) {} // NOLINT: implicit on purpose

    QColor resolved(TovikColorScheme scheme) const { return scheme == TovikColorScheme::dark ? dark : light; }

    friend bool operator==(const TovikAdaptiveColor &, const TovikAdaptiveColor &) = default;
};
