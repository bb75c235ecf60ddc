#pragma once

#include "EdgeNotificationCard.h"

class QPushButton;

// The card of an event about to start: its title and start time, and a way
// to stop the alert.
class CalendarEdgeNotification final : public EdgeNotificationCard
{
    Q_OBJECT
public:
    explicit CalendarEdgeNotification(AppState &state, QWidget *parent = nullptr);

    QList<Line> lines() const override;
    QPushButton *stopButton() const { return m_stop; }
    // The start as the card shows it.
    static QString startTime(const QDateTime &start);

private:
    QPushButton *m_stop;
};
