#pragma once

#include "theme/TovikGlassProfile.h"

#include <QColor>

// The glass of the edge alerts: the notification cards, the side-alert icon
// tiles, the clipboard pulse tile and the edge handle with a file over it,
// each in its module's tint and with a shadow of its own.
namespace EdgeAlertGlass {

TovikGlassProfile profile(const QColor &tint, const TovikGlassShadow &shadow);

// The shadows of the four uses.
inline constexpr TovikGlassShadow notificationCardShadow{0.1, 14, 0, 7};
inline constexpr TovikGlassShadow sideAlertTileShadow{0.1, 13, 0, 6};
inline constexpr TovikGlassShadow clipboardPulseShadow{0.1, 12, 0, 6};
inline constexpr TovikGlassShadow edgeHandleDropShadow{0.08, 9, 0, 5};

} // namespace EdgeAlertGlass
