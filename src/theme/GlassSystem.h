#pragma once

// Everything views paint with: themes, palette, motions, glass surfaces and
// symbol images.
#include "LiquidGlassSurface.h"
#include "SymbolImage.h"
#include "TovikAdaptiveColor.h"
#include "TovikAnimation.h"
#include "TovikAppearanceMode.h"
#include "TovikColorScheme.h"
#include "TovikGlassProfile.h"
#include "TovikGlassShadow.h"
#include "TovikStyle.h"
#include "TovikTheme.h"
