#include "EdgeAlertGlass.h"

#include "theme/TovikStyle.h"

namespace EdgeAlertGlass {

TovikGlassProfile profile(const QColor &tint, const TovikGlassShadow &shadow)
{
    TovikGlassProfile glass;
    glass.role = TovikGlassRole::control;
    glass.nativeMaterial = TovikGlassMaterial::hudWindow;
    glass.blendingMode = TovikGlassBlending::behindWindow;
    glass.systemGlassStyle = TovikSystemGlassStyle::regular;
    glass.prefersSystemGlass = true;
    glass.isInteractive = true;
    glass.baseColor = TovikStyle::glassBase();
    glass.glassDensity = 0.16;
    glass.glassOpacity = 1.0;
    glass.tint = TovikAdaptiveColor(tint);
    glass.tintStrength = 0.12;
    glass.edgeHighlight = 0.24;
    glass.edgeWidth = 0.8;
    glass.specularStrength = 0.14;
    glass.saturation = 1.04;
    glass.contrast = 1.01;
    glass.luminosity = 0.006;
    glass.noiseAmount = 0;
    glass.shadow = shadow;
    return glass;
}

} // namespace EdgeAlertGlass
