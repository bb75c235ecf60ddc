#pragma once

#include "EdgeNotificationCard.h"

class QPushButton;
class RemindMenuButton;

// The card of a due reminder: its title, marking it done, or a reminder a
// few minutes later.
class ReminderEdgeNotification final : public EdgeNotificationCard
{
    Q_OBJECT
public:
    explicit ReminderEdgeNotification(AppState &state, QWidget *parent = nullptr);

    QList<Line> lines() const override;
    QPushButton *doneButton() const { return m_done; }
    RemindMenuButton *remindButton() const { return m_remind; }

private:
    QPushButton *m_done;
    RemindMenuButton *m_remind;
};
