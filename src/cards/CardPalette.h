#pragma once

#include "theme/TovikColorScheme.h"

#include <QColor>

// The platform's signal colours the cards use beside the palette.
namespace CardPalette {

QColor red(TovikColorScheme scheme);
QColor orange(TovikColorScheme scheme);
QColor yellow(TovikColorScheme scheme);
QColor green(TovikColorScheme scheme);

} // namespace CardPalette
