#include "ReminderEdgeAlert.h"

#include "ReminderEdgeNotification.h"

ReminderEdgeAlert::ReminderEdgeAlert(AppState &state, QWidget *parent)
    : SideEdgeAlert(state, RailModule::reminders, QStringLiteral("checklist"), new ReminderEdgeNotification(state), parent)
{
}

ReminderEdgeNotification *ReminderEdgeAlert::notification() const
{
    return static_cast<ReminderEdgeNotification *>(card());
}
