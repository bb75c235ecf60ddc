#pragma once

#include "SideEdgeAlert.h"

class CalendarEdgeNotification;

// The collapsed side rail's alert for an event about to start.
class CalendarEdgeAlert final : public SideEdgeAlert
{
    Q_OBJECT
public:
    explicit CalendarEdgeAlert(AppState &state, QWidget *parent = nullptr);

    CalendarEdgeNotification *notification() const;
};
