/*
 * Gives the signal colours for a scheme: red and yellow are chosen here, while orange and green
 * are TovikStyle's failure and success tints and change along with them.
 */
#include "CardPalette.h"

#include "theme/TovikStyle.h"

namespace CardPalette {

QColor red(TovikColorScheme scheme)
{
    return scheme == TovikColorScheme::dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
}

QColor orange(TovikColorScheme scheme)
{
    return TovikStyle::statusTint(StatusTint::failure, scheme);
}

QColor yellow(TovikColorScheme scheme)
{
    return scheme == TovikColorScheme::dark ? QColor(255, 214, 10) : QColor(255, 204, 0);
}

QColor green(TovikColorScheme scheme)
{
    return TovikStyle::statusTint(StatusTint::success, scheme);
}

} // namespace CardPalette
