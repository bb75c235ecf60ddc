#include "TovikAppearanceMode.h"

#include "platform/Preferences.h"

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

} // namespace TovikAppearanceModes
