#pragma once

#include <QWidget>

class SettingsLabel;
class SettingsToggleRow;
class SettingsView;
class TovikStyledButton;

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
    SettingsLabel *m_badge = nullptr;
    SettingsToggleRow *m_allDisplays = nullptr;
    TovikStyledButton *m_refresh = nullptr;
    TovikStyledButton *m_useWeb = nullptr;
    SettingsLabel *m_status = nullptr;
};
