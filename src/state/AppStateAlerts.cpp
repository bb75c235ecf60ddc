// Alerts: the time-based checks, the alert switches, the notifications
// planned ahead and what the user can do with an alert that shows.
#include "state/AppState.h"

#include "platform/Clock.h"
#include "services/NotificationService.h"

void AppState::triggerTimeBasedAlertsIfNeeded()
{
    const QDateTime now = m_clock.now();
    if (secondsBetween(m_lastAlertCheck, now) <= alertCheckInterval)
        return;
    m_lastAlertCheck = now;
}

void AppState::triggerCalendarAlertsIfNeeded() {}
void AppState::triggerPrayerAlertsIfNeeded() {}
void AppState::triggerReminderAlertsIfNeeded() {}
void AppState::playAlertSound(AlertCategory) {}

void AppState::refreshAlertNotifications() {}
void AppState::scheduleCalendarNotifications(const QList<CalendarEvent> &) {}
void AppState::updateAlertPreference(AlertCategory, bool) {}

int AppState::calendarAlertLeadMinutes(const CalendarEvent &event) const
{
    return m_calendarAlertLeadMinutesByEventID.value(event.id, defaultCalendarAlertLeadMinutes);
}

void AppState::setCalendarAlertLeadMinutes(int minutes, const CalendarEvent &event)
{
    AlertLeadMinutesByEventID leads = m_calendarAlertLeadMinutesByEventID;
    leads.insert(event.id, minutes);
    setCalendarAlertLeadMinutesByEventID(std::move(leads));
}

void AppState::snoozePomodoro(int minutes)
{
    setPomodoroAlertVisible(false);
    PomodoroState pomodoro = m_pomodoro;
    pomodoro.mode = PomodoroMode::focus;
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
