#include "TovikGlassProfile.h"

#include "TovikStyle.h"

#include <algorithm>

namespace {

struct PredefinedValues
{
    TovikGlassRole role;
    TovikGlassBlending blending;
    TovikSystemGlassStyle style;
    bool prefersSystemGlass, isInteractive;
    double density, tintStrength, edgeHighlight, edgeWidth, specular, saturation, contrast, luminosity;
    TovikGlassShadow shadow;
};

TovikGlassProfile predefined(const PredefinedValues &values)
{
    TovikGlassProfile profile;
    profile.role = values.role;
    profile.nativeMaterial = TovikGlassMaterial::hudWindow;
    profile.blendingMode = values.blending;
    profile.systemGlassStyle = values.style;
    profile.prefersSystemGlass = values.prefersSystemGlass;
    profile.isInteractive = values.isInteractive;
    profile.baseColor = TovikStyle::glassBase();
    profile.glassDensity = values.density;
    profile.glassOpacity = 1.0;
    profile.tint = TovikStyle::glassBase();
    profile.tintStrength = values.tintStrength;
    profile.edgeHighlight = values.edgeHighlight;
    profile.edgeWidth = values.edgeWidth;
    profile.specularStrength = values.specular;
    profile.saturation = values.saturation;
    profile.contrast = values.contrast;
    profile.luminosity = values.luminosity;
    profile.noiseAmount = 0;
    profile.shadow = values.shadow;
    return profile;
}

struct Adjustment
{
    double density, tintStrength, edgeHighlight, specular;
};

} // namespace

const TovikGlassProfile &TovikGlassProfile::rail()
{
    static const TovikGlassProfile profile =
        predefined({TovikGlassRole::rail, TovikGlassBlending::behindWindow, TovikSystemGlassStyle::regular, true, false,
                    0.24, 0.10, 0.24, 0.8, 0.12, 1.08, 1.01, 0.01, {0.10, 18, 0, 8}});
    return profile;
}

const TovikGlassProfile &TovikGlassProfile::edgeHandle()
{
    static const TovikGlassProfile profile =
        predefined({TovikGlassRole::edgeHandle, TovikGlassBlending::behindWindow, TovikSystemGlassStyle::clear, true,
                    true, 0.20, 0.08, 0.26, 0.8, 0.14, 1.08, 1.01, 0.01, {0.08, 11, 0, 5}});
    return profile;
}

const TovikGlassProfile &TovikGlassProfile::panel()
{
    static const TovikGlassProfile profile =
        predefined({TovikGlassRole::panel, TovikGlassBlending::behindWindow, TovikSystemGlassStyle::regular, true,
                    false, 0.22, 0.08, 0.22, 0.8, 0.10, 1.08, 1.01, 0.01, {0.08, 18, 0, 10}});
    return profile;
}

const TovikGlassProfile &TovikGlassProfile::card()
{
    static const TovikGlassProfile profile =
        predefined({TovikGlassRole::card, TovikGlassBlending::withinWindow, TovikSystemGlassStyle::regular, false,
                    false, 0.18, 0.05, 0.14, 0.7, 0.06, 1.02, 1.02, 0.0, {0, 0, 0, 0}});
    return profile;
}

TovikGlassProfile TovikGlassProfile::resolved(TovikColorScheme scheme) const
{
    return resolved(scheme, TovikThemes::current());
}

TovikGlassProfile TovikGlassProfile::resolved(TovikColorScheme scheme, TovikTheme theme) const
{
    TovikGlassProfile r = *this;
    const TovikAdaptiveColor base = TovikStyle::color(TovikStyle::PaletteColor::glassBase, theme);

    if (theme == TovikTheme::activeDark) {
        r.nativeMaterial = TovikGlassMaterial::hudWindow;
        r.prefersSystemGlass = false;
        r.baseColor = base;
        r.tint = role == TovikGlassRole::card ? TovikStyle::color(TovikStyle::PaletteColor::surfaceRaised, theme) : base;
        r.saturation = 1.08;
        r.contrast = 1.08;
        r.luminosity = -0.006;
        auto apply = [&r](Adjustment a) {
            r.glassDensity = a.density;
            r.tintStrength = a.tintStrength;
            r.edgeHighlight = a.edgeHighlight;
            r.specularStrength = a.specular;
        };
        switch (role) {
        case TovikGlassRole::rail:
            apply({0.90, 0.16, 0.18, 0.05});
            r.shadow = {0.24, 24, 0, 10};
            break;
        case TovikGlassRole::edgeHandle:
            apply({0.88, 0.14, 0.18, 0.05});
            r.shadow = {0.18, 16, 0, 6};
            break;
        case TovikGlassRole::panel:
            apply({0.92, 0.18, 0.16, 0.04});
            r.shadow = {0.14, 18, 0, 10};
            break;
        case TovikGlassRole::card:
            apply({0.86, 0.16, 0.16, 0.04});
            r.shadow.opacity = 0;
            break;
        case TovikGlassRole::control:
            apply({isInteractive ? 0.62 : 0.54, std::max(tintStrength, 0.20), 0.22, 0.07});
            r.shadow.opacity = std::clamp(shadow.opacity, 0.06, 0.14);
            break;
        }
        return r;
    }

    if (scheme == TovikColorScheme::light) {
        r.nativeMaterial = role == TovikGlassRole::card ? TovikGlassMaterial::contentBackground
                                                        : TovikGlassMaterial::popover;
        r.baseColor = base;
        if (role != TovikGlassRole::control)
            r.tint = base;
        r.contrast = 1.0;
        r.luminosity = 0;
        auto apply = [&r](Adjustment a, double saturationValue) {
            r.glassDensity = a.density;
            r.tintStrength = a.tintStrength;
            r.edgeHighlight = a.edgeHighlight;
            r.specularStrength = a.specular;
            r.saturation = saturationValue;
        };
        switch (role) {
        case TovikGlassRole::rail:
            apply({0.18, 0.28, 0.34, 0.10}, 1.03);
            r.shadow.opacity = 0.10;
            break;
        case TovikGlassRole::edgeHandle:
            apply({0.16, 0.24, 0.36, 0.10}, 1.03);
            r.shadow.opacity = 0.08;
            break;
        case TovikGlassRole::panel:
            apply({0.20, 0.30, 0.34, 0.09}, 1.03);
            r.shadow = {0.10, 18, 0, 10};
            break;
        case TovikGlassRole::card: apply({0.20, 0.18, 0.20, 0.05}, 1.00); break;
        case TovikGlassRole::control:
            apply({0.16, std::max(tintStrength, 0.10), 0.28, 0.08}, 1.02);
            r.shadow.opacity = std::min(shadow.opacity, 0.05);
            break;
        }
        return r;
    }

    r.baseColor = base;
    if (role == TovikGlassRole::rail || role == TovikGlassRole::edgeHandle || role == TovikGlassRole::panel)
        r.tint = base;
    return r;
}
