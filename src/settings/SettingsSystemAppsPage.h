#pragma once

#include <QWidget>

class KitText;
class SettingsStatusRow;
class SettingsView;

// How far Amvo reaches the calendars, reminders, notes and the Desktop:
// what it has loaded, a row per access with a check and a button that
// opens the folder granting it, the outcome of the last check, a refresh
// of every module and shortcuts to the Calendar and Reminders modules.
class SettingsSystemAppsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSystemAppsPage(SettingsView &view, QWidget *parent = nullptr);

private:
    void refresh();

    SettingsView &m_view;
    SettingsStatusRow *m_calendarCount = nullptr;
    SettingsStatusRow *m_remindersState = nullptr;
    SettingsStatusRow *m_notesCount = nullptr;
    QWidget *m_status = nullptr;
    KitText *m_statusText = nullptr;
    class SettingsSymbol *m_statusSymbol = nullptr;
};
