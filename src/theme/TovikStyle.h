#pragma once

#include "TovikAdaptiveColor.h"
#include "TovikAnimation.h"
#include "TovikTheme.h"
#include "core/StatusTint.h"

#include <QColor>
#include <QString>

#include <optional>

// The shared palette, the hero colour and the shared motions. Every colour
// of the rail, the cards and the settings comes from here. Each palette
// colour is read for the current theme on every call, so a theme change
// shows the next time a view paints.
namespace TovikStyle {

enum class PaletteColor {
    appChrome,
    glassBase,
    surface,
    surfaceRaised,
    line,
    text,
    secondaryText,
    mutedText,
    iconPrimary,
    iconSecondary,
    hairline,
    innerShade,
};

// The palette table itself.
TovikAdaptiveColor color(PaletteColor which, TovikTheme theme);

// The palette of the current theme ("tovikTheme").
TovikAdaptiveColor appChrome();
TovikAdaptiveColor glassBase();
TovikAdaptiveColor surface();
TovikAdaptiveColor surfaceRaised();
TovikAdaptiveColor line();
TovikAdaptiveColor text();
TovikAdaptiveColor secondaryText();
TovikAdaptiveColor mutedText();
TovikAdaptiveColor iconPrimary();
TovikAdaptiveColor iconSecondary();
TovikAdaptiveColor hairline();
TovikAdaptiveColor innerShade();

// A module's status line: secondary text while working, green on success,
// orange on failure.
QColor statusTint(StatusTint tint, TovikColorScheme scheme);

inline const QString heroColorKey = QStringLiteral("tovikHeroColorHex");
inline const QString defaultHeroColorHex = QStringLiteral("#0D6CE8");

// The hero colour from "tovikHeroColorHex", read on every call.
QColor heroColor();
// Relative luminance of the hero colour, 0 to 1.
double heroColorLuminance();

// "#RRGGBB" in upper case; components outside 0...1 are clamped first, so
// the text is always six digits. Absent for an invalid colour.
std::optional<QString> hexString(const QColor &color);
// "#RRGGBB" (one "#" optional, surrounding blanks ignored); anything else
// gives the fixed fallback close to the default hero colour.
QColor colorFromHex(const QString &text);

// The shared motions.
const TovikAnimation &smooth();      // reveals and changes inside cards
const TovikAnimation &railMotion();  // rail selection, reordering, expanded rails
const TovikAnimation &contentSwap(); // content replaced: theme, module, page

} // namespace TovikStyle
