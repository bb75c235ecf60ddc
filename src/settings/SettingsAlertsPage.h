#pragma once

#include "core/AlertCategory.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QToolButton;
class SettingsToggleRow;
class SettingsView;

// For each kind of alert: whether it fires, which sound it plays, and a
// preview of that sound. The switches write AppState's alert flags; the
// sounds are stored under the keys the alerts and notifications read.
class SettingsAlertsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsAlertsPage(SettingsView &view, QWidget *parent = nullptr);

    static QString title(AlertCategory category);
    static QString symbol(AlertCategory category);

    // The sound a category's menu shows: its own setting, or for prayer and
    // reminder the calendar's while they have none; as stored, unchecked.
    static QString menuSound(AlertCategory category, const class Preferences &preferences);

    bool isAlertEnabled(AlertCategory category) const;
    void setAlertEnabled(AlertCategory category, bool enabled);
    // Stores the category's own sound and replans the notifications.
    void setAlertSound(AlertCategory category, const QString &sound);
    // Plays the category's resolved sound, unless it is off.
    void previewSound(AlertCategory category);

    QComboBox *soundMenu(AlertCategory category) const { return m_soundMenus.value(category); }
    QToolButton *previewButton(AlertCategory category) const { return m_previewButtons.value(category); }
    SettingsToggleRow *enabledSwitch(AlertCategory category) const { return m_switches.value(category); }

private:
    QWidget *categoryGroup(AlertCategory category);
    void refresh();

    SettingsView &m_view;
    QHash<AlertCategory, SettingsToggleRow *> m_switches;
    QHash<AlertCategory, QWidget *> m_soundRows;
    QHash<AlertCategory, QComboBox *> m_soundMenus;
    QHash<AlertCategory, QToolButton *> m_previewButtons;
};
