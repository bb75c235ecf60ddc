/*
 * Builds one group per alert category, with a switch, a sound menu and a preview button, and keeps
 * these widgets in maps keyed by category. User actions write to the app state or the preferences.
 * The way back is refresh, which reads both and sets every widget, once at the end of construction
 * and again whenever the view emits settingsChanged. Two lookups for the sound exist side by side:
 * menuSound decides what the menu selects, AlertCategories::sound what is previewed.
 */
#include "SettingsAlertsPage.h"
#include "kit/KitComboBox.h"
#include "kit/KitPalette.h"

#include "SettingsDivider.h"
#include "SettingsGroup.h"
#include "SettingsInfoCard.h"
#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsToggleRow.h"
#include "SettingsView.h"
#include "core/L10n.h"
#include "base/Preferences.h"
#include "services/NotificationService.h"
#include "state/AppState.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// All groups must exist before refresh runs, since it takes each category's widgets out of the
// maps and uses them without a null check.
SettingsAlertsPage::SettingsAlertsPage(SettingsView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    for (AlertCategory category : allCases<AlertCategory>())
        layout->addWidget(categoryGroup(category));
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsAlertsPage::refresh);
    refresh();
}

// Gives the English source text, not the localised one; categoryGroup does the lookup for the
// label in the switch row. The switch has no default, so a new category needs its own case or its
// title stays empty.
QString SettingsAlertsPage::title(AlertCategory category)
{
    QString english;
    switch (category) {
    case AlertCategory::focus: english = QStringLiteral("Focus"); break;
    case AlertCategory::calendar: english = QStringLiteral("Calendar"); break;
    case AlertCategory::prayer: english = QStringLiteral("Prayers"); break;
    case AlertCategory::reminder: english = QStringLiteral("Reminders"); break;
    }
    return english;
}

QString SettingsAlertsPage::symbol(AlertCategory category)
{
    switch (category) {
    case AlertCategory::focus: return QStringLiteral("timer");
    case AlertCategory::calendar: return QStringLiteral("calendar");
    case AlertCategory::prayer: return QStringLiteral("seal");
    case AlertCategory::reminder: return QStringLiteral("checklist");
    }
    return {};
}

// Creates the widgets and their connections but no state: switch position, selected sound and
// enabled flags are left to refresh. The category's raw value ends the object names, which keeps
// them distinct between groups.
QWidget *SettingsAlertsPage::categoryGroup(AlertCategory category)
{
    const QString name = rawValue(category);
    auto *card = new SettingsInfoCard;

    auto *label = new QWidget;
    auto *labelLayout = new QHBoxLayout(label);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(6);
    labelLayout->addWidget(new SettingsSymbol(symbol(category), 13, QSize(18, 18)));
    labelLayout->addWidget(new KitText(L10n::text(title(category), title(category)), 13, QFont::Bold,
                                             TovikStyle::PaletteColor::text),
                           1);
    auto *toggle = new SettingsToggleRow(label);
    toggle->setObjectName(QStringLiteral("alerts.enabled.") + name);
    connect(toggle, &SettingsToggleRow::clicked, this,
            [this, category](bool on) { setAlertEnabled(category, on); });
    m_switches.insert(category, toggle);
    card->addRow(toggle);
    card->addRow(new SettingsDivider);

    auto *soundRow = new QWidget;
    auto *sound = new QHBoxLayout(soundRow);
    sound->setContentsMargins(0, 10, 0, 10);
    sound->setSpacing(10);
    sound->addWidget(new KitText(SettingsStyle::literal("Alert Sound"), 12, QFont::DemiBold,
                                       TovikStyle::PaletteColor::secondaryText));
    sound->addStretch(1);
    auto *menu = new KitComboBox;
    menu->setObjectName(QStringLiteral("alerts.sound.") + name);
    menu->setFixedWidth(120);
    menu->setAccessibleName(SettingsStyle::literal("Alert Sound"));
    for (const QString &id : AlertCategories::soundOptions(category)) {
        const QString soundTitle = AlertCategories::soundTitle(id);
        // The visible text is localised while the id travels as item data, so what gets stored
        // does not depend on the language.
        menu->addItem(L10n::text(soundTitle, soundTitle), id);
    }
    // activated fires for a choice made by the user and not for an index set from code, so refresh
    // cannot write a sound back through this path.
    connect(menu, &QComboBox::activated, this,
            [this, category, menu](int index) { setAlertSound(category, menu->itemData(index).toString()); });
    m_soundMenus.insert(category, menu);
    sound->addWidget(menu);
    auto *preview = new QToolButton;
    preview->setObjectName(QStringLiteral("alerts.preview.") + name);
    preview->setAutoRaise(true);
    preview->setFixedSize(24, 24);
    preview->setIconSize(QSize(16, 16));
    preview->setToolTip(SettingsStyle::literal("Preview sound"));
    preview->setAccessibleName(SettingsStyle::literal("Preview sound"));
    connect(preview, &QToolButton::clicked, this, [this, category] { previewSound(category); });
    m_previewButtons.insert(category, preview);
    sound->addWidget(preview);
    // The whole row is kept, so that refresh can disable the caption, the menu and the preview in
    // one call.
    m_soundRows.insert(category, soundRow);
    card->addRow(soundRow);

    return new SettingsGroup(title(category), card);
}

// Picks the id the menu should select. Focus and calendar use their own stored value or else
// "calendar". Prayer and reminder first try their own, then the one stored for calendar, then
// "calendar". So if calendar has a stored sound and prayer has none, the prayer menu shows
// calendar's choice, while an unset focus menu still shows "calendar".
QString SettingsAlertsPage::menuSound(AlertCategory category, const Preferences &preferences)
{
    const QString calendarKey = AlertCategories::soundKey(AlertCategory::calendar);
    const auto stored = preferences.string(AlertCategories::soundKey(category));
    switch (category) {
    case AlertCategory::focus:
    case AlertCategory::calendar: return stored.value_or(QStringLiteral("calendar"));
    case AlertCategory::prayer:
    case AlertCategory::reminder:
        if (stored)
            return *stored;
        return preferences.string(calendarKey).value_or(QStringLiteral("calendar"));
    }
    return QStringLiteral("calendar");
}

bool SettingsAlertsPage::isAlertEnabled(AlertCategory category) const
{
    const AppState &state = m_view.state();
    switch (category) {
    case AlertCategory::focus: return state.focusAlertsEnabled();
    case AlertCategory::calendar: return state.calendarAlertsEnabled();
    case AlertCategory::prayer: return state.prayerAlertsEnabled();
    case AlertCategory::reminder: return state.reminderAlertsEnabled();
    }
    return false;
}

void SettingsAlertsPage::setAlertEnabled(AlertCategory category, bool enabled)
{
    // The flags' own setters store them, clear a visible alert and replan
    // the notifications.
    AppState &state = m_view.state();
    switch (category) {
    case AlertCategory::focus: state.setFocusAlertsEnabled(enabled); break;
    case AlertCategory::calendar: state.setCalendarAlertsEnabled(enabled); break;
    case AlertCategory::prayer: state.setPrayerAlertsEnabled(enabled); break;
    case AlertCategory::reminder: state.setReminderAlertsEnabled(enabled); break;
    }
}

// Stored first, so that whatever the state reads from the preferences during the refresh already
// includes the new id.
void SettingsAlertsPage::setAlertSound(AlertCategory category, const QString &sound)
{
    m_view.preferences().setValue(AlertCategories::soundKey(category), sound);
    m_view.state().refreshAlertNotifications();
}

// Plays the sound AlertCategories resolves for the category, which need not come from a stored
// value. "off" is skipped here too, although refresh already disables the button for it.
void SettingsAlertsPage::previewSound(AlertCategory category)
{
    const QString sound = AlertCategories::sound(category, m_view.preferences());
    if (sound != u"off")
        m_view.state().notificationService().playGeneratedSound(sound);
}

void SettingsAlertsPage::refresh()
{
    const Preferences &preferences = m_view.preferences();
    for (AlertCategory category : allCases<AlertCategory>()) {
        const bool enabled = isAlertEnabled(category);
        m_switches.value(category)->setChecked(enabled);
        QComboBox *menu = m_soundMenus.value(category);
        {
            // An id the menu does not offer selects nothing and is not
            // written back.
            const QSignalBlocker blocker(menu);
            // findData returns -1 for an id that is not in the menu, and index -1 clears the
            // selection.
            menu->setCurrentIndex(menu->findData(menuSound(category, preferences)));
        }
        m_soundRows.value(category)->setEnabled(enabled);
        const bool audible = AlertCategories::sound(category, preferences) != u"off";
        QToolButton *preview = m_previewButtons.value(category);
        // Needs both conditions: with the alert on but its sound "off", the menu stays usable and
        // the preview alone is disabled.
        preview->setEnabled(enabled && audible);
        // The icon is made again on each refresh because its colour is resolved against this
        // widget's palette at that moment.
        preview->setIcon(SymbolImage::icon(QStringLiteral("speaker.wave.2.fill"),
                                           KitPalette::resolved(TovikStyle::iconSecondary(), this)));
    }
}
