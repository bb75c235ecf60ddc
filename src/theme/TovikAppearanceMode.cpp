#include "TovikAppearanceMode.h"

#include "core/L10n.h"
#include "base/Preferences.h"

namespace TovikAppearanceModes {

TovikAppearanceMode current(const Preferences *preferences)
{
    if (!preferences)
        preferences = Preferences::standard();
    if (!preferences)
        return TovikAppearanceMode::system;
    const std::optional<QString> stored = preferences->string(settingKey);
    return stored ? fromRawValue<TovikAppearanceMode>(*stored).value_or(TovikAppearanceMode::system)
                  : TovikAppearanceMode::system;
}

QString title(TovikAppearanceMode mode)
{
    QString english;
    switch (mode) {
    case TovikAppearanceMode::system: english = QStringLiteral("Follow System"); break;
    case TovikAppearanceMode::dark: english = QStringLiteral("Dark"); break;
    case TovikAppearanceMode::light: english = QStringLiteral("Light"); break;
    }
    return L10n::text(english, english);
}

} // namespace TovikAppearanceModes
