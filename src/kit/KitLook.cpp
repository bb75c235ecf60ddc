#include "KitLook.h"

#include "KitPalette.h"

#include "base/Preferences.h"
#include "platform/SystemAppearance.h"
#include "theme/TovikAppearanceMode.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QApplication>

KitLook::KitLook(const SystemAppearance *appearance, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
{
    if (Preferences *preferences = Preferences::standard()) {
        connect(preferences, &Preferences::valueChanged, this, [this](const QString &key) {
            if (key == TovikThemes::settingKey || key == TovikAppearanceModes::settingKey ||
                key == TovikStyle::heroColorKey)
                refresh();
        });
    }
    if (m_appearance)
        connect(m_appearance, &SystemAppearance::changed, this, &KitLook::refresh);
    refresh();
}

void KitLook::apply(TovikColorScheme scheme)
{
    const QPalette palette = KitPalette::controls(scheme);
    if (QApplication::palette() != palette)
        QApplication::setPalette(palette);
}

void KitLook::refresh()
{
    apply(TovikColorSchemes::effective(m_appearance));
}
