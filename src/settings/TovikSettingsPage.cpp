/*
 * Maps each settings page to its title, its symbol and its content width, and arranges the pages
 * into the groups of the navigation column. The functions keep no state and depend only on the
 * page passed in, apart from the title, which goes through L10n on each call.
 */
#include "TovikSettingsPage.h"

#include "core/L10n.h"

namespace TovikSettingsPages {

QString title(TovikSettingsPage page)
{
    // The switch has no default, so a compiler can warn when a new page lacks a title; a value
    // outside the enumeration leaves the text empty.
    QString english;
    switch (page) {
    case TovikSettingsPage::general: english = QStringLiteral("General"); break;
    case TovikSettingsPage::updates: english = QStringLiteral("Updates"); break;
    case TovikSettingsPage::profile: english = QStringLiteral("Profile"); break;
    case TovikSettingsPage::appearance: english = QStringLiteral("Appearance"); break;
    case TovikSettingsPage::tabs: english = QStringLiteral("Amvo Tabs"); break;
    case TovikSettingsPage::soundscapes: english = QStringLiteral("Soundscapes"); break;
    case TovikSettingsPage::alerts: english = QStringLiteral("Alerts"); break;
    case TovikSettingsPage::appleApps: english = QStringLiteral("System Apps"); break;
    case TovikSettingsPage::wallpapers: english = QStringLiteral("Wallpapers"); break;
    case TovikSettingsPage::localData: english = QStringLiteral("Local Data"); break;
    }
    return L10n::text(english, english);
}

QString symbol(TovikSettingsPage page)
{
    switch (page) {
    case TovikSettingsPage::general: return QStringLiteral("gearshape");
    case TovikSettingsPage::updates: return QStringLiteral("arrow.triangle.2.circlepath");
    case TovikSettingsPage::profile: return QStringLiteral("person.crop.circle");
    case TovikSettingsPage::appearance: return QStringLiteral("circle.lefthalf.filled");
    case TovikSettingsPage::tabs: return QStringLiteral("square.grid.2x2");
    case TovikSettingsPage::soundscapes: return QStringLiteral("music.note");
    case TovikSettingsPage::alerts: return QStringLiteral("bell.badge");
    case TovikSettingsPage::appleApps: return QStringLiteral("macwindow");
    case TovikSettingsPage::wallpapers: return QStringLiteral("photo.on.rectangle.angled");
    case TovikSettingsPage::localData: return QStringLiteral("tray.full");
    }
    return {};
}

QList<NavigationGroup> navigationGroups()
{
    using P = TovikSettingsPage;
    // Each page stands in exactly one group. A page added to the enumeration does not appear here
    // by itself; it has to be put into a group by hand.
    return {
        {QStringLiteral("Personal"), {P::general, P::updates, P::profile, P::appearance, P::tabs, P::alerts, P::soundscapes}},
        {QStringLiteral("Integrations"), {P::appleApps, P::wallpapers}},
        {QStringLiteral("Storage"), {P::localData}},
    };
}

int contentMaximumWidth(TovikSettingsPage page)
{
    // The tabs page gets 650, every other page 560.
    return page == TovikSettingsPage::tabs ? 650 : 560;
}

} // namespace TovikSettingsPages
