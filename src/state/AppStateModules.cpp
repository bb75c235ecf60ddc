// Module refreshes and actions whose services do not exist yet on this
// platform; each keeps its gate so callers can rely on when it runs.
#include "state/AppState.h"

#include "core/L10n.h"
#include "platform/Clock.h"
#include "platform/OtherApplications.h"
#include "services/NotificationService.h"
#include "services/NowPlayingService.h"

#include <QPointer>

// Most of these methods decide whether work may go ahead. Prayer and reminder methods test whether
// their module is hidden, and the two periodic checks compare the clock with a stored stamp. What
// passes then changes local state: a stamp moves on, an active alert is cleared, or the focus
// timer restarts and is persisted.
void AppState::refreshReminders()
{
    if (isHidden(RailModule::reminders))
        return;
}

void AppState::refreshPrayerTimesIfNeeded()
{
    if (isHidden(RailModule::prayers))
        return;
}

void AppState::checkRemoteMessageIfNeeded(bool force)
{
    const QDateTime now = m_clock.now();
    // A check exactly one interval after the last is still skipped. A forced check ignores the
    // interval, yet restarts it for later calls.
    if (!force && secondsBetween(m_lastRemoteMessageCheck, now) <= remoteMessageCheckInterval)
        return;
    m_lastRemoteMessageCheck = now;
}

void AppState::triggerTimeBasedAlertsIfNeeded()
{
    const QDateTime now = m_clock.now();
    if (secondsBetween(m_lastAlertCheck, now) <= alertCheckInterval)
        return;
    m_lastAlertCheck = now;
}

void AppState::schedulePrayerNotifications()
{
    const bool wanted = !isHidden(RailModule::prayers) && m_prayerAlertsEnabled && m_prayerDay;
    if (!wanted)
        m_notificationService->cancelPendingNotifications({QStringLiteral("prayer-")});
}

void AppState::snoozePomodoro(int minutes)
{
    setPomodoroAlertVisible(false);
    PomodoroState pomodoro = m_pomodoro;
    pomodoro.mode = PomodoroMode::focus;
    // Zero or negative minutes count as one, so 0 gives 60 seconds and 5 gives 300.
    pomodoro.remaining = double(std::max(minutes, 1)) * 60;
    pomodoro.start(m_clock.now());
    setPomodoro(pomodoro);
    persist();
}

void AppState::snoozePrayer(int)
{
    if (isHidden(RailModule::prayers) || !m_prayerAlertsEnabled || !m_activePrayerAlert)
        return;
    setActivePrayerAlert(std::nullopt);
}

void AppState::snoozeReminder(int)
{
    if (isHidden(RailModule::reminders) || !m_reminderAlertsEnabled || !m_activeReminderAlert)
        return;
    setActiveReminderAlert(std::nullopt);
}

void AppState::completeReminderAlert()
{
    if (!m_activeReminderAlert)
        return;
    setActiveReminderAlert(std::nullopt);
}

