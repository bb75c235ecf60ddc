#pragma once

#include "SideEdgeAlert.h"

class PrayerEdgeNotification;

// The collapsed side rail's alert for a prayer time.
class PrayerEdgeAlert final : public SideEdgeAlert
{
    Q_OBJECT
public:
    explicit PrayerEdgeAlert(AppState &state, QWidget *parent = nullptr);

    PrayerEdgeNotification *notification() const;
};
