#include "KitPalette.h"

#include "KitBox.h"

#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <algorithm>
#include <cmath>

namespace KitPalette {

TovikColorScheme scheme(const QWidget *widget)
{
    return RailPainting::colorScheme(widget);
}

QColor resolve(const KitColor &color, const QWidget *widget)
{
    return color ? color(scheme(widget)) : QColor();
}

QColor resolved(const TovikAdaptiveColor &color, const QWidget *widget, double opacity)
{
    return RailPainting::withOpacity(color.resolved(scheme(widget)), opacity);
}

KitColor role(TovikAdaptiveColor (*role)(), double opacity)
{
    return [role, opacity](TovikColorScheme scheme) {
        return RailPainting::withOpacity(role().resolved(scheme), opacity);
    };
}

KitColor adaptive(const TovikAdaptiveColor &color, double opacity)
{
    return [color, opacity](TovikColorScheme scheme) {
        return RailPainting::withOpacity(color.resolved(scheme), opacity);
    };
}

KitColor module(RailModule module, double opacity)
{
    return [module, opacity](TovikColorScheme) {
        return RailPainting::withOpacity(RailModulePresentation::tint(module), opacity);
    };
}

KitColor fixed(const QColor &color, double opacity)
{
    const QColor result = RailPainting::withOpacity(color, opacity);
    return [result](TovikColorScheme) { return result; };
}

KitColor status(StatusTint tint)
{
    return [tint](TovikColorScheme scheme) { return TovikStyle::statusTint(tint, scheme); };
}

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

double contrast(const QColor &a, const QColor &b)
{
    return ColorContrast::contrast(a, b);
}

QColor ground(const QWidget *widget)
{
    const TovikColorScheme look = scheme(widget);
    QList<const QWidget *> chain;
    for (const QWidget *each = widget; each; each = each->parentWidget())
        chain.prepend(each);
    QColor result = ColorContrast::cardGround(look);
    for (const QWidget *each : chain) {
        const QVariant declared = each->property(groundProperty);
        if (declared.isValid()) {
            result = ColorContrast::over(declared.value<QColor>(), result);
            continue;
        }
        if (const auto *box = qobject_cast<const KitBox *>(each)) {
            const QColor fill = box->fillColor(look);
            if (fill.isValid())
                result = ColorContrast::over(fill, result);
        }
    }
    return result;
}

QColor readable(const QColor &text, const QColor &ground)
{
    return ColorContrast::readable(text, ground);
}

QPalette controls(TovikColorScheme scheme)
{
    const bool dark = scheme == TovikColorScheme::dark;
    const QColor text = TovikStyle::text().resolved(scheme);
    const QColor secondary = TovikStyle::secondaryText().resolved(scheme);
    const QColor accent = TovikThemes::accent();
    QPalette palette;
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(QPalette::PlaceholderText, secondary);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::Window, dark ? QColor(0x2a, 0x2b, 0x2f) : QColor(0xf2, 0xf3, 0xf5));
    palette.setColor(QPalette::Base, dark ? QColor(0x23, 0x24, 0x28) : QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::AlternateBase, dark ? QColor(0x2c, 0x2d, 0x31) : QColor(0xf5, 0xf5, 0xf7));
    palette.setColor(QPalette::ToolTipBase, dark ? QColor(0x3a, 0x3b, 0x40) : QColor(0xff, 0xff, 0xf0));
    palette.setColor(QPalette::Button, dark ? QColor(0x3a, 0x3b, 0x40) : QColor(0xf4, 0xf4, 0xf6));
    palette.setColor(QPalette::Light, dark ? QColor(0x4a, 0x4b, 0x50) : QColor(Qt::white));
    palette.setColor(QPalette::Midlight, dark ? QColor(0x40, 0x41, 0x46) : QColor(0xe4, 0xe4, 0xe8));
    palette.setColor(QPalette::Mid, dark ? QColor(0x30, 0x31, 0x35) : QColor(0xb8, 0xb8, 0xbe));
    palette.setColor(QPalette::Dark, dark ? QColor(0x18, 0x19, 0x1c) : QColor(0x9a, 0x9a, 0xa0));
    palette.setColor(QPalette::Shadow, dark ? QColor(0, 0, 0) : QColor(0x76, 0x76, 0x7c));
    const QColor disabled = TovikStyle::mutedText().resolved(scheme);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace KitPalette
