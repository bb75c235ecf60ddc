#include "RailLayout.h"

#include "RailEnums.h"
#include "base/Preferences.h"

#include <algorithm>
#include <optional>

namespace RailLayout {

namespace {

std::optional<double> &storedFactor()
{
    static std::optional<double> factor;
    return factor;
}

double factorFromSettings()
{
    const Preferences *preferences = Preferences::standard();
    const QString size = preferences ? preferences->string(QStringLiteral("railSize")).value_or(QStringLiteral("standard"))
                                     : QStringLiteral("standard");
    // "compact" (an older value) and anything unknown read as standard.
    return fromRawValue<RailSize>(size) == RailSize::large ? 1.25 : 1.0;
}

} // namespace

double scaleFactor()
{
    std::optional<double> &factor = storedFactor();
    if (!factor)
        factor = factorFromSettings();
    return *factor;
}

void setScaleFactor(double factor)
{
    storedFactor() = factor;
}

void resetScaleFactor()
{
    storedFactor().reset();
}

double topToolbarContentWidth(int visibleModuleCount, bool b)
{
    const double s = scaleFactor();
    const double n = std::max(visibleModuleCount, 1);
    return 54 * n + 8 * s * (n - 1) + 8 + (b ? 91 : 61) + (b ? 40 : 30) + 28;
}

double expandedDockHeight(int visibleModuleCount, bool b)
{
    const double s = scaleFactor();
    const double n = std::max(visibleModuleCount, 1);
    const double base = std::max(430 * s, 620 * s - 48.0 * std::max(11 - visibleModuleCount, 0));
    const double stack = 42 * s * n + 8 * s * (n - 1) + (b ? 134 : 100);
    return std::max(base, stack);
}

SideToolbarLayout sideToolbarLayout(double h, int visibleModuleCount, bool b)
{
    const double s = scaleFactor();
    const int n = std::max(visibleModuleCount, 1);
    const double d = expandedDockHeight(n, b);

    SideToolbarLayout layout;
    layout.panelHeight = std::min(std::max(620 * s, 20 + d), std::max(h, 0.0));
    layout.height = std::min(std::max(layout.panelHeight - 20, 0.0), d);
    layout.controlsHeight = b ? 94 : 60;
    const double room = std::max(layout.height - 2 * 16 - 8 - layout.controlsHeight, 0.0);
    layout.spacing = visibleModuleCount < 2 ? 0 : std::min(8 * s, std::max((room - 42 * s * n) / (n - 1), 0.0));
    layout.iconHeight = std::min(std::max((room - (n - 1) * layout.spacing) / n, 0.0), 42 * s);
    return layout;
}

double collapsedThickness()
{
    return std::max(18 * scaleFactor(), 14.0);
}

double moduleButtonHeight()
{
    return 42 * scaleFactor();
}

double moduleButtonGap()
{
    return 8 * scaleFactor();
}

double expandedSideWidth()
{
    return 441 * scaleFactor();
}

double alertWidening()
{
    return 354 * scaleFactor();
}

double cardWidth()
{
    return 318 * scaleFactor();
}

} // namespace RailLayout
