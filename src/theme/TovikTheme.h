#pragma once

#include "core/RawEnum.h"

#include <QColor>
#include <QString>

class Preferences;

// The colour theme the user chose. default_ stands for the stored name
// "default", which C++ keeps for itself.
enum class TovikTheme { default_, flatOlive, activeDark, heroLight };

template <>
struct RawNames<TovikTheme>
{
    static constexpr std::array names{"default", "flatOlive", "activeDark", "heroLight"};
};

namespace TovikThemes {

inline const QString settingKey = QStringLiteral("tovikTheme");

// What "tovikTheme" holds, read on every call; anything else is default_.
// Without preferences, the standard ones.
TovikTheme current(const Preferences *preferences = nullptr);

// The localised name of a theme.
QString title(TovikTheme theme);

// The localised one-line description shown beside the theme's name.
QString detail(TovikTheme theme);

// The theme's accent: active controls, the primary button, the settings
// logo's tint. heroColor serves heroLight, whose accent is the hero colour.
QColor accent(TovikTheme theme, const QColor &heroColor);
// The accent of the current theme and hero colour, read on every call.
QColor accent();

} // namespace TovikThemes
