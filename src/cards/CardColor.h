#pragma once

#include "core/RailEnums.h"
#include "core/StatusTint.h"
#include "theme/TovikAdaptiveColor.h"

#include <QColor>

#include <functional>

// A colour of a card's painted part, resolved when it is painted: the
// scheme, the theme and a module's tint may all have changed since the card
// was built, and some colours follow the clock (an event in progress).
using CardColor = std::function<QColor(TovikColorScheme)>;

namespace CardColors {

// A palette role of the current theme ("TovikStyle::text") at an opacity.
CardColor role(TovikAdaptiveColor (*role)(), double opacity = 1);
// A module's tint in the current theme at an opacity.
CardColor module(RailModule module, double opacity = 1);
CardColor fixed(const QColor &color, double opacity = 1);
// A status line's tint.
CardColor status(StatusTint tint);

} // namespace CardColors
