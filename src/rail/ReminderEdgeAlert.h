#pragma once

#include "SideEdgeAlert.h"

class ReminderEdgeNotification;

// The collapsed side rail's alert for a due reminder.
class ReminderEdgeAlert final : public SideEdgeAlert
{
    Q_OBJECT
public:
    explicit ReminderEdgeAlert(AppState &state, QWidget *parent = nullptr);

    ReminderEdgeNotification *notification() const;
};
