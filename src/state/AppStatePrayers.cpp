// Prayers module: today's times, the per-prayer switches and the location.
#include "state/AppState.h"

#include "core/L10n.h"
#include "base/Clock.h"
#include "services/NotificationService.h"
#include "services/PrayerTimesService.h"

#include <QPointer>

// Loads the day's prayer times, applies the user's notification switches and hands the switched-on
// prayers to the notification service. A refresh shows a loading status, fetches with the current
// settings and clock, and on success publishes, stores and schedules the day. Refreshes share a
// generation counter that tells the latest answer from older ones. This check fetches only when no
// day is loaded or its dateID is not today's, while a changed location forces a fetch.
void AppState::refreshPrayerTimesIfNeeded()
{
    if (isHidden(RailModule::prayers))
        return;
    const QString today = PrayerTimesService::gregorianDayID(m_clock.now());
    if (!m_prayerDay || m_prayerDay->dateID != today)
        refreshPrayerTimes(false);
}

void AppState::refreshPrayerTimes(bool force)
{
    if (isHidden(RailModule::prayers))
        return;
    if (!force && m_isLoadingPrayers)
        return;
    setIsLoadingPrayers(true);
    setPrayerStatusMessage(L10n::text(QStringLiteral("Refreshing..."), QStringLiteral("Refreshing...")));
    setPrayerStatusTint(StatusTint::secondary);

    // A forced fetch may overlap an earlier one (for another city, say);
    // only the latest may change the day, the status or the loading flag.
    const quint64 generation = ++m_prayerFetchGeneration;
    QPointer<AppState> self(this);
    m_prayerTimesService->fetchPrayerDay(m_prayerSettings, m_clock.now(), [self, generation](PrayerTimesService::Outcome outcome) {
        // If fetch 4 is running when a forced one becomes 5, answer 4 stops here and leaves the
        // loading flag up for answer 5 to lower.
        if (!self || generation != self->m_prayerFetchGeneration)
            return;
        // A failure changes the status alone; the day loaded earlier and its scheduled alerts
        // stay.
        if (!outcome.ok()) {
            self->setPrayerStatusMessage(outcome.errorDescription());
            self->setPrayerStatusDetail(outcome.errorDetail());
            self->setPrayerStatusTint(StatusTint::failure);
            self->setIsLoadingPrayers(false);
            return;
        }
        if (self->isHidden(RailModule::prayers)) {
            self->setIsLoadingPrayers(false);
            return;
        }
        PrayerDay day = outcome.takeValue();
        // The user's stored switches replace the fetched flags before the day is published and
        // saved, so both carry the same choices.
        for (PrayerTime &time : day.times)
            time.notificationsEnabled = self->prayerNotificationEnabled(time);
        self->setPrayerDay(day);
        self->m_store.saveRecordInBackground(LocalStore::Key::prayerDay, day);
        // Reads m_prayerDay, so it has to follow setPrayerDay.
        self->schedulePrayerNotifications();
        self->setPrayerStatusMessage(L10n::text(QStringLiteral("Updated"), QStringLiteral("Updated")));
        self->setPrayerStatusTint(StatusTint::success);
        self->setIsLoadingPrayers(false);
    });
}

std::optional<PrayerTime> AppState::upcomingPrayer() const
{
    if (!m_prayerDay)
        return std::nullopt;
    const QDateTime now = m_clock.now();
    std::optional<PrayerTime> next;
    for (const PrayerTime &time : m_prayerDay->times) {
        // The times need not be sorted. At 13:00, with 12:30, 18:00 and 15:30, the loop takes
        // 18:00 and then replaces it with 15:30. A prayer due exactly now counts as past, and
        // after the last one the result is empty.
        if (time.date.isValid() && time.date > now && (!next || time.date < next->date))
            next = time;
    }
    return next;
}

bool AppState::prayerNotificationEnabled(const PrayerTime &prayer) const
{
    // Without a stored choice the prayer's own flag decides.
    return m_prayerNotificationStates.value(prayer.id(), prayer.notificationsEnabled);
}

void AppState::setPrayerNotificationEnabled(bool enabled, const PrayerTime &shown)
{
    // A copy: the caller's time may belong to a row that the publish
    // refills or rebuilds.
    const PrayerTime prayer = shown;
    // The choice is stored even when no day is loaded, and the next successful fetch picks it up.
    PrayerNotificationStates states = m_prayerNotificationStates;
    states.insert(prayer.id(), enabled);
    setPrayerNotificationStates(std::move(states));
    if (!m_prayerDay)
        return;
    PrayerDay day = *m_prayerDay;
    for (PrayerTime &time : day.times) {
        if (time.name == prayer.name) {
            time.notificationsEnabled = enabled;
            setPrayerDay(day);
            m_store.saveRecordInBackground(LocalStore::Key::prayerDay, day);
            return;
        }
    }
}

void AppState::updatePrayerLocation(const QString &city, const QString &country)
{
    const QString trimmedCity = city.trimmed();
    const QString trimmedCountry = country.trimmed();
    // A blank city or country leaves the previous location in place, with no save and no fetch.
    if (trimmedCity.isEmpty() || trimmedCountry.isEmpty())
        return;
    PrayerSettings settings = m_prayerSettings;
    settings.city = trimmedCity;
    setPrayerSettings(settings);
    settings.country = trimmedCountry;
    setPrayerSettings(settings);
    m_store.saveRecordInBackground(LocalStore::Key::prayerSettings, m_prayerSettings);
    if (!isHidden(RailModule::prayers))
        refreshPrayerTimes(true);
}

void AppState::schedulePrayerNotifications()
{
    if (isHidden(RailModule::prayers) || !m_prayerAlertsEnabled) {
        m_notificationService->cancelPendingNotifications({QStringLiteral("prayer-")});
        return;
    }
    // With no day loaded, alerts already scheduled are left alone, unlike the switched-off case
    // above, which cancels them.
    if (!m_prayerDay)
        return;
    QList<PrayerTime> switchedOn;
    for (const PrayerTime &time : m_prayerDay->times) {
        if (prayerNotificationEnabled(time))
            switchedOn.append(time);
    }
    // When every prayer is switched off, the service still gets the call, with an empty list.
    m_notificationService->schedulePrayerAlerts(switchedOn);
}
