#pragma once

#include "core/RailEnums.h"
#include "core/StatusTint.h"
#include "theme/TovikAdaptiveColor.h"
#include "theme/TovikColorScheme.h"

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

// A colour of a painted part, resolved when it is painted: the look, the
// theme and a module's tint may all have changed since the widget was
// built, and some colours follow the clock (an event in progress).
using KitColor = std::function<QColor(TovikColorScheme)>;

// The one place the cards and the settings take their colours from: the
// look a widget is drawn in, the theme's roles, the modules' tints, the
// signal colours, and the palette the stock Qt controls read in each look.
namespace KitPalette {

// The look of the window a widget lies in.
TovikColorScheme scheme(const QWidget *widget);
QColor resolve(const KitColor &color, const QWidget *widget);
// A colour of the theme in the look of a widget, at an opacity.
QColor resolved(const TovikAdaptiveColor &color, const QWidget *widget, double opacity = 1);

// A palette role of the current theme ("TovikStyle::text") at an opacity.
KitColor role(TovikAdaptiveColor (*role)(), double opacity = 1);
KitColor adaptive(const TovikAdaptiveColor &color, double opacity = 1);
// A module's tint in the current theme at an opacity.
KitColor module(RailModule module, double opacity = 1);
KitColor fixed(const QColor &color, double opacity = 1);
// A status line's tint.
KitColor status(StatusTint tint);

// The platform's signal colours.
QColor red(TovikColorScheme scheme);
QColor orange(TovikColorScheme scheme);
QColor yellow(TovikColorScheme scheme);
QColor green(TovikColorScheme scheme);
// What a text of a widget is read against: the look's own ground under the
// fills of the kit boxes it lies in, or the colour a container declares
// under the groundProperty (a QColor) for what it paints itself.
inline constexpr char groundProperty[] = "kitGround";
QColor ground(const QWidget *widget);
// The contrast of two opaque colours, 1 to 21.
double contrast(const QColor &a, const QColor &b);
// A text colour as it shows on a ground, made darker (light ground) or
// lighter (dark ground) until it reads at 4.5:1 at least; the hue stays.
QColor readable(const QColor &text, const QColor &ground);

// What the stock controls (menus, sliders, check boxes, spin boxes, date
// fields) paint with in a look.
QPalette controls(TovikColorScheme scheme);

} // namespace KitPalette
