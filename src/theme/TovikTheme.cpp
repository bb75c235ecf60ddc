#include "TovikTheme.h"

#include "core/L10n.h"
#include "platform/Preferences.h"

namespace TovikThemes {

TovikTheme current(const Preferences *preferences)
{
    if (!preferences)
        preferences = Preferences::standard();
    if (!preferences)
        return TovikTheme::default_;
    const std::optional<QString> stored = preferences->string(settingKey);
    return stored ? fromRawValue<TovikTheme>(*stored).value_or(TovikTheme::default_) : TovikTheme::default_;
}

QString detail(TovikTheme theme)
{
    QString english;
    switch (theme) {
    case TovikTheme::default_: english = QStringLiteral("Liquid glass with the original Amvo palette."); break;
    case TovikTheme::flatOlive: english = QStringLiteral("Warm flat surfaces with olive actions."); break;
    case TovikTheme::activeDark: english = QStringLiteral("Deep black with vivid sport accents."); break;
    case TovikTheme::heroLight: english = QStringLiteral("Bright white surfaces with your hero color."); break;
    }
    return L10n::text(english, english);
}

} // namespace TovikThemes
