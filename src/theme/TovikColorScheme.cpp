#include "TovikColorScheme.h"

#include "platform/SystemAppearance.h"

namespace TovikColorSchemes {

std::optional<TovikColorScheme> preferred(TovikTheme theme, TovikAppearanceMode mode)
{
    if (theme == TovikTheme::activeDark)
        return TovikColorScheme::dark;
    if (theme == TovikTheme::heroLight)
        return TovikColorScheme::light;
    switch (mode) {
    case TovikAppearanceMode::dark: return TovikColorScheme::dark;
    case TovikAppearanceMode::light: return TovikColorScheme::light;
    case TovikAppearanceMode::system: break;
    }
    return std::nullopt;
}

TovikColorScheme system(const SystemAppearance *appearance)
{
    return appearance && appearance->prefersDark() ? TovikColorScheme::dark : TovikColorScheme::light;
}

TovikColorScheme effective(const SystemAppearance *appearance, const Preferences *preferences)
{
    return preferred(TovikThemes::current(preferences), TovikAppearanceModes::current(preferences))
        .value_or(system(appearance));
}

} // namespace TovikColorSchemes
