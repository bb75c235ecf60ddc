#pragma once

#include "RawEnum.h"

#include <optional>

class Preferences;

// The interface language the user chose; system follows the desktop.
enum class AppLanguage { system, english, arabic };

template <>
struct RawNames<AppLanguage>
{
    static constexpr std::array names{"system", "english", "arabic"};
};

namespace AppLanguages {

inline const QString settingKey = QStringLiteral("appLanguage");
// Our stand-in for the platform's per-application language list: the
// languages the next start of the application prefers.
inline const QString preferredLanguagesKey = QStringLiteral("AppleLanguages");

std::optional<QString> languageCode(AppLanguage language);
// What "appLanguage" holds, with anything unknown read as system.
AppLanguage current(const Preferences *preferences);
void save(AppLanguage language, Preferences &preferences);

} // namespace AppLanguages
