#pragma once

#include "TovikAdaptiveColor.h"

// The desktop's standard accent colours that some views name outright
// (a file kind's tint, a battery warning, a link monogram), in their light
// and dark values.
namespace NamedColor {

TovikAdaptiveColor cyan();
TovikAdaptiveColor mint();
TovikAdaptiveColor blue();
TovikAdaptiveColor purple();
TovikAdaptiveColor pink();
TovikAdaptiveColor orange();
TovikAdaptiveColor yellow();
TovikAdaptiveColor green();
TovikAdaptiveColor red();

} // namespace NamedColor
