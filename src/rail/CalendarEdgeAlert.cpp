#include "CalendarEdgeAlert.h"

#include "CalendarEdgeNotification.h"

CalendarEdgeAlert::CalendarEdgeAlert(AppState &state, QWidget *parent)
    : SideEdgeAlert(state, RailModule::calendar, QStringLiteral("calendar"), new CalendarEdgeNotification(state), parent)
{
}

CalendarEdgeNotification *CalendarEdgeAlert::notification() const
{
    return static_cast<CalendarEdgeNotification *>(card());
}
