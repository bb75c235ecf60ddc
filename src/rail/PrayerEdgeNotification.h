#pragma once

#include "EdgeNotificationCard.h"

class QPushButton;
class RemindMenuButton;

// The card of a prayer time: the prayer's name, a way to stop the alert and
// a reminder a few minutes later.
class PrayerEdgeNotification final : public EdgeNotificationCard
{
    Q_OBJECT
public:
    explicit PrayerEdgeNotification(AppState &state, QWidget *parent = nullptr);

    QList<Line> lines() const override;
    QPushButton *stopButton() const { return m_stop; }
    RemindMenuButton *remindButton() const { return m_remind; }

private:
    QPushButton *m_stop;
    RemindMenuButton *m_remind;
};
