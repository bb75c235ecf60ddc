// Alerts: the time-based checks, the alert switches, the notifications
// planned ahead and what the user can do with an alert that shows.
#include "state/AppState.h"

#include "core/L10n.h"
#include "core/PrayerName.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "services/NotificationService.h"

#include <QJsonObject>

namespace {

// Fired keys and notification identifiers carry whole seconds.
QString seconds(const QDateTime &date)
{
    return QString::number(date.toSecsSinceEpoch());
}

// Past its limit a fired set drops the keys whose moment (their last
// field) is more than a minute past: no check raises those again. A key
// whose alert may still be raised is never dropped, however full the set,
// or a dismissed alert would come back at the next check.
void boundFiredKeys(QSet<QString> &keys, qsizetype limit, const QDateTime &now)
{
    // A set holding exactly the limit is left as it is. Going past it triggers one sweep, which
    // may remove nothing if the keys are all still recent.
    if (keys.size() <= limit)
        return;
    // This matches isDue, which stops raising an alert 60 seconds after its moment. With now at
    // 1000, a key ending in 939 goes and one ending in 940 stays.
    const qint64 closed = now.toSecsSinceEpoch() - 60;
    keys.removeIf([closed](const QString &key) {
        bool ok = false;
        // The field is taken from the end because an event or reminder id may itself contain
        // dashes. A last field that doesn't parse as a number gets its key dropped too.
        const qint64 moment = key.section(u'-', -1).toLongLong(&ok);
        return !ok || moment < closed;
    });
}

// A snooze goes when its item is no longer listed or it is more than two
// minutes past.
template <typename Key, typename Listed>
void pruneSnoozes(QHash<Key, QDateTime> &snoozes, const QDateTime &now, Listed isListed)
{
    // begin() detaches, and so allocates, even on an empty set.
    if (snoozes.isEmpty())
        return;
    // This is longer than the minute in which isDue accepts a snooze, so a snooze that can still
    // be raised isn't pruned. One exactly 120 seconds old goes.
    const QDateTime oldest = now.addSecs(-120);
    // erase returns the iterator after the removed entry, so the loop steps forward only when it
    // keeps one. Incrementing in the for header would skip entries.
    for (auto snooze = snoozes.begin(); snooze != snoozes.end();) {
        if (isListed(snooze.key()) && snooze.value() > oldest)
            ++snooze;
        else
            snooze = snoozes.erase(snooze);
    }
}

// Takes the seconds from now to the moment, negative once it has passed. At 1.0 it is already due,
// at -59.9 still due, at -60.0 no longer. The extra second ahead lets a check that runs slightly
// early still raise the alert.
bool isDue(double secondsToGo)
{
    return secondsToGo > -60.0 && secondsToGo <= 1.0;
}

// isDue's window as instants: from one second before the date to a
// minute after it.
QDateTime dueWindowOpens(const QDateTime &date)
{
    // Must stay in step with the upper bound in isDue. If this opened earlier, nextAlertCheckDue
    // would name a moment at which the check finds nothing to raise.
    return date.addSecs(-1);
}

QDateTime dueWindowCloses(const QDateTime &date)
{
    return date.addSecs(60);
}

// The earliest of the moments offered; an occurrence whose window is open
// and whose key has not fired counts as now.
class EarliestMoment
{
public:
    explicit EarliestMoment(const QDateTime &now) : m_now(now) {}

    // hasFired is called only when the window is already open, so a key string isn't built for a
    // window that is still ahead or already closed. It is used only during the call, which is why
    // the callers' lambdas may capture locals by reference.
    void offerWindow(const QDateTime &opens, const QDateTime &closes, const std::function<bool()> &hasFired)
    {
        // The closing instant itself counts as closed. Sixty seconds after a date, isDue gets
        // -60.0 and refuses it as well.
        if (closes <= m_now)
            return;
        // For a date of 12:00:00, a call at 11:50:00 offers 11:59:59, while a call at 12:00:20
        // offers 12:00:20 unless the key has fired. A fired occurrence offers nothing, so it can't
        // ask for one check after another.
        if (opens > m_now)
            offer(opens);
        else if (!hasFired())
            offer(m_now);
    }
    void offer(const QDateTime &moment)
    {
        if (!m_earliest || moment < *m_earliest)
            m_earliest = moment;
    }
    // Empty when no offer was accepted, which means there is nothing to wait for.
    const std::optional<QDateTime> &earliest() const { return m_earliest; }

private:
    QDateTime m_now;
    std::optional<QDateTime> m_earliest;
};

} // namespace

// MARK: Checks

void AppState::triggerTimeBasedAlertsIfNeeded()
{
    const QDateTime now = m_clock.now();
    // An elapsed time equal to the interval still returns. This is why nextAlertCheckDue adds one
    // millisecond to the interval: a check at exactly that distance would be turned away.
    if (secondsBetween(m_lastAlertCheck, now) <= alertCheckInterval)
        return;
    m_lastAlertCheck = now;
    if (!isHidden(RailModule::calendar))
        triggerCalendarAlertsIfNeeded();
    if (!isHidden(RailModule::prayers))
        triggerPrayerAlertsIfNeeded();
    if (!isHidden(RailModule::reminders))
        triggerReminderAlertsIfNeeded();
}

// Predicts when the trigger methods below would next raise something, so its conditions, windows
// and key formats have to change together with theirs. A category whose alert is showing offers
// nothing, because its trigger returns early until that alert is cleared. The answer therefore
// holds only for the current state and goes stale when alerts, snoozes, switches or lists change.
std::optional<QDateTime> AppState::nextAlertCheckDue() const
{
    const QDateTime now = m_clock.now();
    EarliestMoment next(now);
    if (!isHidden(RailModule::calendar) && m_calendarAlertsEnabled && !m_activeCalendarAlert) {
        for (const CalendarEvent &event : m_calendarEvents) {
            if (!event.startDate.isValid() || !(event.startDate > now))
                continue;
            const int lead = calendarAlertLeadMinutes(event);
            // The window runs from the lead time before the start up to the start. With a lead of
            // 10 and a start at 15:00, it opens at 14:50 and closes at 15:00.
            next.offerWindow(event.startDate.addSecs(-60 * qint64(lead)), event.startDate, [&] {
                return m_firedCalendarAlertKeys.contains(event.id + u'-' + QString::number(lead) + u'-'
                                                         + seconds(event.startDate));
            });
        }
    }
    if (!isHidden(RailModule::prayers) && m_prayerAlertsEnabled && !m_activePrayerAlert && m_prayerDay) {
        for (const PrayerTime &time : m_prayerDay->times) {
            if (!prayerNotificationEnabled(time))
                continue;
            // A prayer's snooze and its own time are offered separately, because the trigger looks
            // at both, each under its own key.
            if (const auto snooze = m_snoozedPrayerDates.constFind(time.name); snooze != m_snoozedPrayerDates.cend()) {
                const QDateTime date = snooze.value();
                next.offerWindow(dueWindowOpens(date), dueWindowCloses(date), [&] {
                    return m_firedPrayerAlertKeys.contains(rawValue(time.name) + QStringLiteral("-snooze-") + seconds(date));
                });
            }
            if (!time.date.isValid())
                continue;
            next.offerWindow(dueWindowOpens(time.date), dueWindowCloses(time.date), [&] {
                return m_firedPrayerAlertKeys.contains(rawValue(time.name) + u'-' + seconds(time.date));
            });
        }
    }
    if (!isHidden(RailModule::reminders) && m_reminderAlertsEnabled && !m_activeReminderAlert) {
        for (const ReminderItem &item : m_reminders) {
            if (item.isCompleted || !item.includesTime)
                continue;
            std::optional<QDateTime> alertDate = item.dueDate;
            // Unlike with prayers, a snooze replaces the reminder's due date instead of standing
            // beside it. It also gives a moment to a reminder that has no due date.
            if (const auto snooze = m_snoozedReminderDates.constFind(item.id); snooze != m_snoozedReminderDates.cend())
                alertDate = snooze.value();
            if (!alertDate || !alertDate->isValid())
                continue;
            const QDateTime date = *alertDate;
            next.offerWindow(dueWindowOpens(date), dueWindowCloses(date), [&] {
                return m_firedReminderAlertKeys.contains(item.id + u'-' + seconds(date));
            });
        }
    }
    if (!next.earliest())
        return std::nullopt;
    // The check runs no more often than its gate lets it.
    return std::max(*next.earliest(), m_lastAlertCheck.addMSecs(qint64(alertCheckInterval * 1000) + 1));
}

void AppState::playAlertSound(AlertCategory category)
{
    const QString sound = AlertCategories::sound(category, m_preferences);
    // The stored value "off" means silence. The notification itself is sent by the callers and
    // doesn't depend on this choice.
    if (sound != u"off")
        m_notificationService->playGeneratedSound(sound);
}

void AppState::triggerCalendarAlertsIfNeeded()
{
    if (isHidden(RailModule::calendar) || !m_calendarAlertsEnabled || m_activeCalendarAlert)
        return;
    const QDateTime now = m_clock.now();
    for (const CalendarEvent &event : m_calendarEvents) {
        if (!event.startDate.isValid() || !(event.startDate > now))
            continue;
        // The window first: the key is built only for an event inside it,
        // so the check of a quiet day costs no allocation.
        const int lead = calendarAlertLeadMinutes(event);
        // An event first seen inside its lead time is still announced. With a lead of 5, one
        // starting in 240 seconds passes, since 240 is within 300; one starting in 301 seconds
        // waits.
        const double secondsToGo = secondsBetween(now, event.startDate);
        if (!(secondsToGo > 0 && secondsToGo <= 60.0 * lead))
            continue;
        // Lead and start are both part of the key, so moving the event or changing its lead makes
        // a new key, and the alert can be raised again.
        const QString key = event.id + u'-' + QString::number(lead) + u'-' + seconds(event.startDate);
        if (!m_firedCalendarAlertKeys.contains(key)) {
            // Recorded as soon as the alert is raised, so that dismissing it doesn't bring it back
            // while the window is still open.
            m_firedCalendarAlertKeys.insert(key);
            setActiveCalendarAlert(event);
            playAlertSound(AlertCategory::calendar);
            m_notificationService->send(
                L10n::text(QStringLiteral("Upcoming event"), QStringLiteral("Upcoming event")),
                L10n::plural(QStringLiteral("calendar.eventStartsIn"), lead, QStringLiteral("%@ starts in %d minute."),
                             QStringLiteral("%@ starts in %d minutes."), {event.title, static_cast<long long>(lead)}),
                AlertCategory::calendar);
            // One alert is raised per run. Other events in their window keep their keys unfired
            // and get their turn once this alert is cleared, provided they haven't started by
            // then.
            break;
        }
    }
    boundFiredKeys(m_firedCalendarAlertKeys, 80, now);
}

void AppState::triggerPrayerAlertsIfNeeded()
{
    if (isHidden(RailModule::prayers) || !m_prayerAlertsEnabled || m_activePrayerAlert || !m_prayerDay)
        return;
    const QDateTime now = m_clock.now();
    // The list is implicitly shared, so this copy is cheap, and both loops work on the same times
    // even if m_prayerDay changes while an alert is being raised.
    const QList<PrayerTime> times = m_prayerDay->times;

    // Drops snoozes for prayers absent from the current day's list, which the loop below could
    // never reach, along with those long past.
    pruneSnoozes(m_snoozedPrayerDates, now, [&](PrayerName name) {
        return std::any_of(times.begin(), times.end(), [&](const PrayerTime &time) { return time.name == name; });
    });

    // Snoozes come before the ordinary times. If both are due, the snooze is raised now and the
    // ordinary time waits until that alert is cleared, if its minute lasts that long.
    for (const PrayerTime &time : times) {
        if (!m_snoozedPrayerDates.contains(time.name))
            continue;
        // Taken by value because the entry is removed further down, while the date is still needed
        // for the alert.
        const QDateTime snoozeDate = m_snoozedPrayerDates.value(time.name);
        if (!isDue(secondsBetween(now, snoozeDate)) || !prayerNotificationEnabled(time))
            continue;
        const QString key = rawValue(time.name) + QStringLiteral("-snooze-") + seconds(snoozeDate);
        if (!m_firedPrayerAlertKeys.contains(key)) {
            m_firedPrayerAlertKeys.insert(key);
            m_snoozedPrayerDates.remove(time.name);
            // The alert carries the snoozed moment in place of the prayer's own time.
            setActivePrayerAlert(ActivePrayerAlert{PrayerTime{time.name, snoozeDate, true}});
            playAlertSound(AlertCategory::prayer);
            m_notificationService->send(PrayerNames::title(time.name),
                                        L10n::text(QStringLiteral("Prayer reminder."), QStringLiteral("Prayer reminder.")),
                                        AlertCategory::prayer);
            // A snooze raised ends the run; the set is bounded on another.
            return;
        }
    }

    // These keys lack the "-snooze-" part, so a snooze and the prayer's own time are remembered
    // independently.
    for (const PrayerTime &time : times) {
        if (!time.date.isValid() || !isDue(secondsBetween(now, time.date)) || !prayerNotificationEnabled(time))
            continue;
        const QString key = rawValue(time.name) + u'-' + seconds(time.date);
        if (!m_firedPrayerAlertKeys.contains(key)) {
            m_firedPrayerAlertKeys.insert(key);
            setActivePrayerAlert(ActivePrayerAlert{time});
            playAlertSound(AlertCategory::prayer);
            const QString title = PrayerNames::title(time.name);
            m_notificationService->send(
                title, L10n::format(QStringLiteral("prayer.timeNow"), QStringLiteral("It is time for %@."), {title}),
                AlertCategory::prayer);
            break;
        }
    }
    boundFiredKeys(m_firedPrayerAlertKeys, 80, now);
}

void AppState::triggerReminderAlertsIfNeeded()
{
    if (isHidden(RailModule::reminders) || !m_reminderAlertsEnabled || m_activeReminderAlert)
        return;
    const QDateTime now = m_clock.now();

    // Runs before the loop so that an outdated snooze stops hiding the reminder's due date.
    pruneSnoozes(m_snoozedReminderDates, now, [&](const QString &id) {
        return std::any_of(m_reminders.begin(), m_reminders.end(), [&](const ReminderItem &item) { return item.id == id; });
    });

    for (const ReminderItem &item : m_reminders) {
        // A reminder with a day but no time of day has no exact moment to alert at, so it is left
        // out.
        if (item.isCompleted || !item.includesTime)
            continue;
        std::optional<QDateTime> alertDate = item.dueDate;
        if (const auto snooze = m_snoozedReminderDates.constFind(item.id); snooze != m_snoozedReminderDates.cend())
            alertDate = snooze.value();
        if (!alertDate || !alertDate->isValid() || !isDue(secondsBetween(now, *alertDate)))
            continue;
        // The key holds the moment in effect. A snooze to another second thus counts as a new
        // occurrence, even though the due date has fired.
        const QString key = item.id + u'-' + seconds(*alertDate);
        if (!m_firedReminderAlertKeys.contains(key)) {
            m_firedReminderAlertKeys.insert(key);
            // From here on the reminder's own due date applies again. alertDate is a copy, so
            // removing the entry doesn't affect it.
            m_snoozedReminderDates.remove(item.id);
            setActiveReminderAlert(ActiveReminderAlert{item, *alertDate});
            playAlertSound(AlertCategory::reminder);
            // The title is fixed English text on purpose.
            m_notificationService->send(QStringLiteral("Reminder"), item.title, AlertCategory::reminder);
            break;
        }
    }
    boundFiredKeys(m_firedReminderAlertKeys, 120, now);
}

// MARK: Switches and planned notifications

void AppState::updateAlertPreference(AlertCategory category, bool enabled)
{
    // Written first: the notification service reads the switch from there.
    writeSetting(AlertCategories::enabledKey(category), enabled);
    // Switching a category off also takes down its visible alert. Switching it on raises nothing
    // here; that is left to the next check.
    if (!enabled) {
        switch (category) {
        case AlertCategory::focus: setPomodoroAlertVisible(false); break;
        case AlertCategory::calendar: setActiveCalendarAlert(std::nullopt); break;
        case AlertCategory::prayer: setActivePrayerAlert(std::nullopt); break;
        case AlertCategory::reminder: setActiveReminderAlert(std::nullopt); break;
        }
    }
    refreshAlertNotifications();
}

// Brings the planned notifications in line with the current switches, hidden modules and snoozes.
// Snoozes need their own loops because they live in separate tables, apart from the events and the
// prayer day.
void AppState::refreshAlertNotifications()
{
    scheduleCalendarNotifications(m_calendarEvents);
    schedulePrayerNotifications();

    const QDateTime now = m_clock.now();
    if (!m_reminderAlertsEnabled || isHidden(RailModule::reminders)) {
        // The broader prefix also covers the "reminder-snooze-" identifiers that snoozeReminder
        // cancels one reminder at a time.
        m_notificationService->cancelPendingNotifications({QStringLiteral("reminder-")});
    } else {
        for (const ReminderItem &item : m_reminders) {
            const auto snooze = m_snoozedReminderDates.constFind(item.id);
            // Only snoozes still ahead are planned. One that has just come due is left to the
            // time-based check.
            if (snooze == m_snoozedReminderDates.cend() || !(snooze.value() > now))
                continue;
            m_notificationService->scheduleReminderAlert(
                item, snooze.value(), L10n::text(QStringLiteral("Reminder"), QStringLiteral("Reminder")), item.title);
        }
    }

    if (m_prayerAlertsEnabled && !isHidden(RailModule::prayers) && m_prayerDay) {
        for (const PrayerTime &time : m_prayerDay->times) {
            const auto snooze = m_snoozedPrayerDates.constFind(time.name);
            if (!prayerNotificationEnabled(time) || snooze == m_snoozedPrayerDates.cend() || !(snooze.value() > now))
                continue;
            m_notificationService->schedulePrayerAlert(
                PrayerTime{time.name, snooze.value(), true}, PrayerNames::title(time.name),
                L10n::text(QStringLiteral("Prayer reminder."), QStringLiteral("Prayer reminder.")));
        }
    }
}

void AppState::scheduleCalendarNotifications(const QList<CalendarEvent> &events)
{
    // The whole table of leads goes along with a default, so the service can give events without
    // an entry the same lead as calendarAlertLeadMinutes does.
    if (!isHidden(RailModule::calendar) && m_calendarAlertsEnabled)
        m_notificationService->scheduleMeetingAlerts(events, m_calendarAlertLeadMinutesByEventID,
                                                     defaultCalendarAlertLeadMinutes);
    else
        m_notificationService->cancelPendingNotifications({QStringLiteral("meeting-")});
}

int AppState::calendarAlertLeadMinutes(const CalendarEvent &event) const
{
    return m_calendarAlertLeadMinutesByEventID.value(event.id, defaultCalendarAlertLeadMinutes);
}

// Changes a copy and passes it through the setter, leaving the member untouched until then. If an
// alert with lead 10 has fired and the lead becomes 15 with 8 minutes to go, the key is new and
// the event can alert once more.
void AppState::setCalendarAlertLeadMinutes(int minutes, const CalendarEvent &event)
{
    AlertLeadMinutesByEventID leads = m_calendarAlertLeadMinutesByEventID;
    leads.insert(event.id, minutes);
    setCalendarAlertLeadMinutesByEventID(std::move(leads));
}

// MARK: Alert actions

void AppState::snoozePomodoro(int minutes)
{
    // The snooze is a new focus run with the requested length, not a separate timer. The alert is
    // hidden first, and the state is saved once the new run is in place.
    setPomodoroAlertVisible(false);
    PomodoroState pomodoro = m_pomodoro;
    pomodoro.mode = PomodoroMode::focus;
    // At least one minute is used: 0 or a negative value gives 60 seconds, 5 gives 300.
    pomodoro.remaining = double(std::max(minutes, 1)) * 60;
    pomodoro.start(m_clock.now());
    setPomodoro(pomodoro);
    persist();
}

void AppState::snoozePrayer(int minutes)
{
    if (isHidden(RailModule::prayers) || !m_prayerAlertsEnabled || !m_activePrayerAlert)
        return;
    // Copied out first, because the next line empties the optional that holds it.
    const PrayerName name = m_activePrayerAlert->prayer.name;
    setActivePrayerAlert(std::nullopt);
    const QDateTime snoozeDate = m_clock.now().addSecs(qint64(minutes) * 60);
    const QString snoozeKeyPrefix = rawValue(name) + QStringLiteral("-snooze-");
    // Only the snooze keys are cleared. The key of the prayer's own time stays, so the original
    // alert doesn't return if its minute is still running.
    m_firedPrayerAlertKeys.removeIf([&](const QString &key) { return key.startsWith(snoozeKeyPrefix); });
    m_notificationService->cancelPendingNotifications({QStringLiteral("prayer-snooze-") + rawValue(name) + u'-'});
    // Replaces any earlier snooze of this prayer. Five minutes from 12:00:10 gives 12:05:10, and
    // the check can raise it from 12:05:09.
    m_snoozedPrayerDates.insert(name, snoozeDate);
    const QString title = PrayerNames::title(name);
    m_notificationService->schedulePrayerAlert(
        PrayerTime{name, snoozeDate, true},
        L10n::format(QStringLiteral("prayer.reminderTitle"), QStringLiteral("%@ reminder"), {title}),
        L10n::plural(QStringLiteral("prayer.reminderInMinutes"), minutes, QStringLiteral("Prayer reminder in %d minute."),
                     QStringLiteral("Prayer reminder in %d minutes.")));
}

void AppState::snoozeReminder(int minutes)
{
    if (isHidden(RailModule::reminders) || !m_reminderAlertsEnabled || !m_activeReminderAlert)
        return;
    // A full copy, since the reminder is used for the key, the table and the notification after
    // the alert has been cleared.
    const ReminderItem reminder = m_activeReminderAlert->reminder;
    setActiveReminderAlert(std::nullopt);
    const QDateTime snoozeDate = m_clock.now().addSecs(qint64(minutes) * 60);
    const QString keyPrefix = reminder.id + u'-';
    // Here the due date's key goes too. While the snooze is stored it stands in for the due date,
    // so the original moment isn't raised in the meantime.
    m_firedReminderAlertKeys.removeIf([&](const QString &key) { return key.startsWith(keyPrefix); });
    m_notificationService->cancelPendingNotifications({QStringLiteral("reminder-snooze-") + reminder.id + u'-'});
    m_snoozedReminderDates.insert(reminder.id, snoozeDate);
    m_notificationService->scheduleReminderAlert(
        reminder, snoozeDate,
        L10n::format(QStringLiteral("reminder.alertTitle"), QStringLiteral("%@ reminder"), {reminder.title}),
        L10n::plural(QStringLiteral("reminder.inMinutes"), minutes, QStringLiteral("Reminder in %d minute."),
                     QStringLiteral("Reminder in %d minutes.")));
}

// Needs only a showing alert; it doesn't look at the alert switch or the hidden modules.
void AppState::completeReminderAlert()
{
    if (!m_activeReminderAlert)
        return;
    const ReminderItem reminder = m_activeReminderAlert->reminder;
    setActiveReminderAlert(std::nullopt);
    // The snooze and its planned notification are both dropped before the reminder is toggled, so
    // neither outlives the action.
    m_snoozedReminderDates.remove(reminder.id);
    m_notificationService->cancelPendingNotifications({QStringLiteral("reminder-snooze-") + reminder.id + u'-'});
    toggleReminder(reminder);
}
