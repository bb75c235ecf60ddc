#pragma once

#include <QWidget>

class AppState;
class TovikUpdateController;

// The settings root: every preference, grouped in pages. Hosted by the
// settings window.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    SettingsView(AppState &state, TovikUpdateController &updateController, QWidget *parent = nullptr);

private:
    AppState &m_state;
    TovikUpdateController &m_updateController;
};
