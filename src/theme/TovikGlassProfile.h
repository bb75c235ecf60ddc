#pragma once

#include "TovikAdaptiveColor.h"
#include "TovikColorScheme.h"
#include "TovikGlassShadow.h"

// What a glass surface is for; selects the adjustments of resolved().
enum class TovikGlassRole { rail, edgeHandle, panel, card, control };

// The look of the platform glass a surface may ask for.
enum class TovikSystemGlassStyle { regular, clear };

// The translucent layer under the fills, by what it stands behind.
enum class TovikGlassMaterial { hudWindow, popover, contentBackground };

// Whether the material shows what lies behind the window or only the
// window's own content.
enum class TovikGlassBlending { behindWindow, withinWindow };

// The parameters of one glass look. The predefined profiles serve the main
// roles; views that need another look build their own with role control.
struct TovikGlassProfile
{
    TovikGlassRole role = TovikGlassRole::control;
    TovikGlassMaterial nativeMaterial = TovikGlassMaterial::hudWindow;
    TovikGlassBlending blendingMode = TovikGlassBlending::withinWindow;
    TovikSystemGlassStyle systemGlassStyle = TovikSystemGlassStyle::regular;
    bool prefersSystemGlass = false;
    bool isInteractive = false;
    TovikAdaptiveColor baseColor;
    double glassDensity = 0;
    double glassOpacity = 1;
    TovikAdaptiveColor tint;
    double tintStrength = 0;
    double edgeHighlight = 0;
    double edgeWidth = 0;
    double specularStrength = 0;
    double saturation = 1;
    double contrast = 1;
    double luminosity = 0; // brightness offset; 0 leaves it as it is
    double noiseAmount = 0;
    TovikGlassShadow shadow;

    // Built once, on first use, with the glass base colour of that moment;
    // resolved() reads the current one again.
    static const TovikGlassProfile &rail();
    static const TovikGlassProfile &edgeHandle();
    static const TovikGlassProfile &panel();
    static const TovikGlassProfile &card();

    // The profile adjusted to the current theme and to the scheme it is
    // drawn in: activeDark makes every surface dense and dark, light
    // appearance lighter with a stronger base tint, dark appearance keeps
    // the profile as it is.
    TovikGlassProfile resolved(TovikColorScheme scheme) const;
    TovikGlassProfile resolved(TovikColorScheme scheme, TovikTheme theme) const;

    friend bool operator==(const TovikGlassProfile &, const TovikGlassProfile &) = default;
};
