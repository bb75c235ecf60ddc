#pragma once

#include "SideEdgeAlert.h"

class FocusEdgeNotification;

// The collapsed side rail's alert for a finished focus period.
class PomodoroEdgeAlert final : public SideEdgeAlert
{
    Q_OBJECT
public:
    explicit PomodoroEdgeAlert(AppState &state, QWidget *parent = nullptr);

    FocusEdgeNotification *notification() const;
};
