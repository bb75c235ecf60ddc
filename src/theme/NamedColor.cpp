#include "NamedColor.h"

namespace NamedColor {

TovikAdaptiveColor cyan() { return {QColor(50, 173, 230), QColor(100, 210, 255)}; }
TovikAdaptiveColor mint() { return {QColor(0, 199, 190), QColor(99, 230, 226)}; }
TovikAdaptiveColor blue() { return {QColor(0, 122, 255), QColor(10, 132, 255)}; }
TovikAdaptiveColor purple() { return {QColor(175, 82, 222), QColor(191, 90, 242)}; }
TovikAdaptiveColor pink() { return {QColor(255, 45, 85), QColor(255, 55, 95)}; }
TovikAdaptiveColor orange() { return {QColor(255, 149, 0), QColor(255, 159, 10)}; }
TovikAdaptiveColor yellow() { return {QColor(255, 204, 0), QColor(255, 214, 10)}; }
TovikAdaptiveColor green() { return {QColor(52, 199, 89), QColor(48, 209, 88)}; }
TovikAdaptiveColor red() { return {QColor(255, 59, 48), QColor(255, 69, 58)}; }

} // namespace NamedColor
