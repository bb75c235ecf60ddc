#include "PomodoroEdgeAlert.h"

#include "FocusEdgeNotification.h"

PomodoroEdgeAlert::PomodoroEdgeAlert(AppState &state, QWidget *parent)
    : SideEdgeAlert(state, RailModule::focus, QStringLiteral("timer"), new FocusEdgeNotification(state), parent)
{
}

FocusEdgeNotification *PomodoroEdgeAlert::notification() const
{
    return static_cast<FocusEdgeNotification *>(card());
}
