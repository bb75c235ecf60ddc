#include "PrayerEdgeNotification.h"

#include "RemindMenuButton.h"
#include "TovikStyledButton.h"
#include "state/AppState.h"
#include "core/L10n.h"

PrayerEdgeNotification::PrayerEdgeNotification(AppState &state, QWidget *parent)
    : EdgeNotificationCard(state, {RailModule::prayers, QStringLiteral("seal"), 22, 50, 0.28, 10, 78}, parent)
    , m_stop(new TovikStyledButton(TovikStyledButton::Kind::secondary, label(QStringLiteral("Stop"))))
    , m_remind(new RemindMenuButton)
{
    addControl(m_stop);
    addControl(m_remind);
    connect(m_stop, &QPushButton::clicked, this, [this] { this->state().setActivePrayerAlert(std::nullopt); });
    connect(m_remind, &RemindMenuButton::minutesChosen, this,
            [this](int minutes) { this->state().snoozePrayer(minutes); });
}

QList<EdgeNotificationCard::Line> PrayerEdgeNotification::lines() const
{
    const std::optional<ActivePrayerAlert> &alert = state().activePrayerAlert();
    const QString title =
        alert ? PrayerNames::title(alert->prayer.name) : L10n::text(QStringLiteral("Prayer"), QStringLiteral("Prayer"));
    return {
        {title, 14, QFont::Bold, false, 1, 1},
        {label(QStringLiteral("Prayer time")), 12, QFont::DemiBold, true, 1, 0},
    };
}
