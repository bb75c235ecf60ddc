#pragma once

#include "core/RawEnum.h"

#include <QList>
#include <QString>

// The pages of the settings window, in declaration order.
enum class TovikSettingsPage { general, updates, profile, appearance, tabs, soundscapes, alerts, appleApps, wallpapers, localData };

template <>
struct RawNames<TovikSettingsPage>
{
    static constexpr std::array names{"general", "updates",   "profile",    "appearance", "tabs",
                                      "soundscapes", "alerts", "appleApps", "wallpapers", "localData"};
};

namespace TovikSettingsPages {

// The localised page title, read on every call.
QString title(TovikSettingsPage page);
// A symbol name of SymbolImage.
QString symbol(TovikSettingsPage page);

// One titled group of the navigation column.
struct NavigationGroup
{
    QString title; // the English text, localised when shown
    QList<TovikSettingsPage> pages;
};

// The navigation column's groups, top to bottom; alerts comes before
// soundscapes there, unlike the declaration order.
QList<NavigationGroup> navigationGroups();

// The widest the content column grows on a page.
int contentMaximumWidth(TovikSettingsPage page);

} // namespace TovikSettingsPages
