#pragma once

#include "core/RawEnum.h"

#include <QString>

class Preferences;

// Whether the rail and settings follow the desktop, or stay dark or light.
enum class TovikAppearanceMode { system, dark, light };

template <>
struct RawNames<TovikAppearanceMode>
{
    static constexpr std::array names{"system", "dark", "light"};
};

namespace TovikAppearanceModes {

inline const QString settingKey = QStringLiteral("tovikAppearanceMode");

// The localised name of a mode.
QString title(TovikAppearanceMode mode);

// What "tovikAppearanceMode" holds; anything unknown follows the system.
TovikAppearanceMode current(const Preferences *preferences = nullptr);

} // namespace TovikAppearanceModes
