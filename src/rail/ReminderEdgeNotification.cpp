#include "ReminderEdgeNotification.h"

#include "RemindMenuButton.h"
#include "TovikStyledButton.h"
#include "state/AppState.h"
#include "core/L10n.h"

ReminderEdgeNotification::ReminderEdgeNotification(AppState &state, QWidget *parent)
    : EdgeNotificationCard(state, {RailModule::reminders, QStringLiteral("checklist"), 22, 50, 0.28, 10, 86}, parent)
    , m_done(new TovikStyledButton(TovikStyledButton::Kind::secondary, label(QStringLiteral("Done"))))
    , m_remind(new RemindMenuButton)
{
    addControl(m_done);
    addControl(m_remind);
    connect(m_done, &QPushButton::clicked, this, [this] { this->state().completeReminderAlert(); });
    connect(m_remind, &RemindMenuButton::minutesChosen, this,
            [this](int minutes) { this->state().snoozeReminder(minutes); });
}

QList<EdgeNotificationCard::Line> ReminderEdgeNotification::lines() const
{
    const std::optional<ActiveReminderAlert> &alert = state().activeReminderAlert();
    const QString title =
        alert ? alert->reminder.title : L10n::text(QStringLiteral("Reminder due"), QStringLiteral("Reminder due"));
    return {
        {label(QStringLiteral("Reminder")), 14, QFont::Bold, false, 1, 1},
        {title, 12, QFont::DemiBold, true, 1, 1},
    };
}
