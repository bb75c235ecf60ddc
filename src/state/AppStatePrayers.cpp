// Prayers module: today's times, the per-prayer switches and the location.
#include "state/AppState.h"

#include "services/NotificationService.h"

void AppState::refreshPrayerTimesIfNeeded()
{
    if (isHidden(RailModule::prayers))
        return;
}

void AppState::refreshPrayerTimes(bool) {}

std::optional<PrayerTime> AppState::upcomingPrayer() const
{
    return std::nullopt;
}

bool AppState::prayerNotificationEnabled(const PrayerTime &prayer) const
{
    return m_prayerNotificationStates.value(prayer.id(), prayer.notificationsEnabled);
}

void AppState::setPrayerNotificationEnabled(bool, const PrayerTime &) {}

void AppState::updatePrayerLocation(const QString &, const QString &) {}

void AppState::schedulePrayerNotifications()
{
    const bool wanted = !isHidden(RailModule::prayers) && m_prayerAlertsEnabled && m_prayerDay;
    if (!wanted)
        m_notificationService->cancelPendingNotifications({QStringLiteral("prayer-")});
}
