#pragma once

#include <QWidget>

class KitText;
class SettingsToggleRow;
class SettingsView;
class KitButton;

// Where the Wallpapers module takes its pictures from, the web library or
// a local folder, whether a picture goes to every display, and shortcuts
// to reload the pictures and to open the module.
class SettingsWallpapersPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsWallpapersPage(SettingsView &view, QWidget *parent = nullptr);

private:
    void refresh();

    SettingsView &m_view;
    KitText *m_badge = nullptr;
    SettingsToggleRow *m_allDisplays = nullptr;
    KitButton *m_refresh = nullptr;
    KitButton *m_useWeb = nullptr;
    KitText *m_status = nullptr;
};
