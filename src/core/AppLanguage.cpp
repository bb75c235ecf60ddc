#include "AppLanguage.h"

#include "base/Preferences.h"

#include <QJsonArray>

namespace AppLanguages {

std::optional<QString> languageCode(AppLanguage language)
{
    switch (language) {
    case AppLanguage::english: return QStringLiteral("en");
    case AppLanguage::arabic: return QStringLiteral("ar");
    case AppLanguage::system: break;
    }
    return std::nullopt;
}

AppLanguage current(const Preferences *preferences)
{
    if (!preferences)
        return AppLanguage::system;
    const QJsonValue stored = preferences->value(settingKey);
    if (!stored.isString())
        return AppLanguage::system;
    return fromRawValue<AppLanguage>(stored.toString()).value_or(AppLanguage::system);
}

void save(AppLanguage language, Preferences &preferences)
{
    preferences.setValue(settingKey, rawValue(language));
    if (const std::optional<QString> code = languageCode(language))
        preferences.setValue(preferredLanguagesKey, QJsonArray{*code});
    else
        preferences.remove(preferredLanguagesKey);
}

} // namespace AppLanguages
