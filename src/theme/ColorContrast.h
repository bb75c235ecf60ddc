#pragma once

#include "TovikColorScheme.h"

#include <QColor>

// How well one colour reads on another, and the colours made to read: the
// one rule every painted text and control shape is held to.
namespace ColorContrast {

// The contrast of two opaque colours, 1 to 21.
double contrast(const QColor &a, const QColor &b);
// A colour laid over an opaque one.
QColor over(const QColor &top, const QColor &below);
// A text colour as it shows on a ground, made darker (light ground) or
// lighter (dark ground) until it reads at 4.5:1 at least; the hue stays.
QColor readable(const QColor &text, const QColor &ground);
// The same for the outline of a control's shape, which needs 3:1 as
// painted.
QColor outline(const QColor &shape, const QColor &ground);
// The ground of a card in each look: the panel's glass over the desktop.
QColor cardGround(TovikColorScheme scheme);

} // namespace ColorContrast
