#include "SettingsView.h"

SettingsView::SettingsView(AppState &state, TovikUpdateController &updateController, QWidget *parent)
    : QWidget(parent), m_state(state), m_updateController(updateController)
{
    // The pages arrive with the settings themselves; until then the window
    // opens empty.
    Q_UNUSED(m_state)
    Q_UNUSED(m_updateController)
}
