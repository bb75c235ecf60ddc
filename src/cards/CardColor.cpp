/*
 * Makes colours that are worked out at paint time, by returning closures that take the scheme.
 */
#include "CardColor.h"

#include "rail/RailModulePresentation.h"
#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

namespace CardColors {

// Takes the role as a function rather than a colour, so each paint asks the theme again. A colour
// passed by value would stay that of the theme in use when the card was built.
CardColor role(TovikAdaptiveColor (*role)(), double opacity)
{
    return [role, opacity](TovikColorScheme scheme) {
        return RailPainting::withOpacity(role().resolved(scheme), opacity);
    };
}

CardColor module(RailModule module, double opacity)
{
    return [module, opacity](TovikColorScheme) {
        return RailPainting::withOpacity(RailModulePresentation::tint(module), opacity);
    };
}

// Depends on neither scheme nor theme, so the opacity is applied once, up front.
CardColor fixed(const QColor &color, double opacity)
{
    const QColor result = RailPainting::withOpacity(color, opacity);
    return [result](TovikColorScheme) { return result; };
}

CardColor status(StatusTint tint)
{
    return [tint](TovikColorScheme scheme) { return TovikStyle::statusTint(tint, scheme); };
}

} // namespace CardColors
