// Access to the user's data folders, the manual refresh of every module and
// minimising the other applications.
#include "state/AppState.h"

#include "core/L10n.h"
#include "platform/OtherApplications.h"

void AppState::minimizeAllApplications()
{
    const int hidden = m_ports.otherApplications ? m_ports.otherApplications->minimizeAll() : 0;
    if (hidden > 0) {
        setSystemAccessStatusMessage(L10n::format(QStringLiteral("apps.hiddenCount"), QStringLiteral("Hid %d apps."),
                                                  {static_cast<long long>(hidden)}));
        setSystemAccessStatusTint(StatusTint::success);
    } else {
        setSystemAccessStatusMessage(
            L10n::text(QStringLiteral("No visible apps were found."), QStringLiteral("No visible apps were found.")));
        setSystemAccessStatusTint(StatusTint::secondary);
    }
}

void AppState::requestCalendarPermission() {}

void AppState::requestRemindersPermission() {}

void AppState::requestNotesPermission() {}

void AppState::requestDesktopPermission() {}

void AppState::openRemindersAccessSettings() {}

void AppState::refreshAllModules() {}
