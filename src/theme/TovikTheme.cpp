#include "TovikTheme.h"

#include "TovikStyle.h"
#include "core/L10n.h"
#include "base/Preferences.h"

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

QString title(TovikTheme theme)
{
    QString english;
    switch (theme) {
    case TovikTheme::default_: english = QStringLiteral("Default"); break;
    case TovikTheme::flatOlive: english = QStringLiteral("Flat Olive"); break;
    case TovikTheme::activeDark: english = QStringLiteral("Active Dark"); break;
    case TovikTheme::heroLight: english = QStringLiteral("Hero Light"); break;
    }
    return L10n::text(english, english);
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

QColor accent(TovikTheme theme, const QColor &heroColor)
{
    switch (theme) {
    case TovikTheme::default_: break;
    case TovikTheme::flatOlive: return QColor::fromRgbF(0.56f, 0.665f, 0.315f);
    case TovikTheme::activeDark: return QColor::fromRgbF(0.31f, 0.9f, 0.365f);
    case TovikTheme::heroLight: return heroColor;
    }
    return QColor::fromRgbF(0.62f, 0.79f, 1.0f);
}

QColor accent()
{
    return accent(current(), TovikStyle::heroColor());
}

} // namespace TovikThemes
