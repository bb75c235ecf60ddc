#pragma once

#include "EdgeNotificationCard.h"

class QPushButton;

// The card of a finished focus period: stop the timer, or snooze it for
// five minutes.
class FocusEdgeNotification final : public EdgeNotificationCard
{
    Q_OBJECT
public:
    explicit FocusEdgeNotification(AppState &state, QWidget *parent = nullptr);

    QList<Line> lines() const override;
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *snoozeButton() const { return m_snooze; }

    static constexpr int snoozeMinutes = 5;

private:
    void stop();

    QPushButton *m_stop;
    QPushButton *m_snooze;
};
