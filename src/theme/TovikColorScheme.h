#pragma once

#include "TovikAppearanceMode.h"
#include "TovikTheme.h"

#include <optional>

class SystemAppearance;

// The appearance a view is drawn in.
enum class TovikColorScheme { light, dark };

namespace TovikColorSchemes {

// The scheme the theme or the mode imposes on the rail and the settings:
// activeDark forces dark, heroLight light, then the mode; none when the
// desktop's own appearance stays in force.
std::optional<TovikColorScheme> preferred(TovikTheme theme, TovikAppearanceMode mode);

// The desktop's appearance; light where the desktop says nothing.
TovikColorScheme system(const SystemAppearance *appearance);

// The scheme the rail and the settings are drawn in right now, from the
// stored theme and mode and the desktop's appearance.
TovikColorScheme effective(const SystemAppearance *appearance, const Preferences *preferences = nullptr);

} // namespace TovikColorSchemes
