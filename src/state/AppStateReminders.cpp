// Reminders module: the open reminders, adding one and completing one.
#include "state/AppState.h"

#include "services/RemindersService.h"

#include <QPointer>

namespace {

constexpr int reminderFetchLimit = 12;

} // namespace

void AppState::refreshReminders()
{
    if (isHidden(RailModule::reminders))
        return;
    QPointer<AppState> self(this);
    m_remindersService->fetchOpenReminders(reminderFetchLimit, [self](RemindersConnectionState state,
                                                                      QList<ReminderItem> items, qsizetype open) {
        if (!self)
            return;
        if (self->isHidden(RailModule::reminders)) {
            self->setRemindersConnection(RemindersConnectionState::notDetermined());
            return;
        }
        self->setRemindersConnection(std::move(state));
        self->setRemindersWithOpenCount(std::move(items), open, self->m_pendingReminderIDs);
    });
}

void AppState::addReminder(const ReminderDraft &draft, std::function<void(bool)> completion)
{
    QPointer<AppState> self(this);
    m_remindersService->addReminder(draft, [self, completion = std::move(completion)](
                                               RemindersConnectionState added) mutable {
        if (!self)
            return;
        self->setRemindersConnection(added);
        self->m_remindersService->fetchOpenReminders(
            reminderFetchLimit, [self, added, completion = std::move(completion)](
                                    RemindersConnectionState fetched, QList<ReminderItem> items, qsizetype open) {
                if (!self)
                    return;
                // A save that failed stays on show: the list that follows
                // may well be readable, but the reminder is not in it.
                const bool saved = added == RemindersConnectionState::ready();
                self->setRemindersConnection(saved ? std::move(fetched) : added);
                self->setRemindersWithOpenCount(std::move(items), open, {});
                if (completion)
                    completion(saved);
            });
    });
}

void AppState::toggleReminder(const ReminderItem &shown)
{
    // A copy: the caller's reminder may belong to a row that the first
    // publish below rebuilds.
    const ReminderItem reminder = shown;
    if (m_pendingReminderIDs.contains(reminder.id))
        return;
    QSet<QString> pending = m_pendingReminderIDs;
    pending.insert(reminder.id);
    setPendingReminderIDs(std::move(pending));
    const bool completed = !reminder.isCompleted;
    if (completed) {
        QList<ReminderItem> remaining = m_reminders;
        if (remaining.removeIf([&](const ReminderItem &item) { return item.id == reminder.id; }) > 0)
            m_openReminderCount = std::max<qsizetype>(m_openReminderCount - 1, 0);
        setReminders(std::move(remaining));
    }

    QPointer<AppState> self(this);
    m_remindersService->setCompleted(reminder, completed, [self, id = reminder.id](RemindersConnectionState changed) {
        if (!self)
            return;
        self->m_snoozedReminderDates.remove(id);
        self->m_remindersService->fetchOpenReminders(
            reminderFetchLimit,
            [self, id, changed](RemindersConnectionState fetched, QList<ReminderItem> items, qsizetype open) {
                if (!self)
                    return;
                // How the change ended is said before the reminder stops
                // pending, so a view learns both at once.
                self->setRemindersConnection(changed == RemindersConnectionState::ready() ? std::move(fetched)
                                                                                          : changed);
                QSet<QString> stillPending = self->m_pendingReminderIDs;
                stillPending.remove(id);
                self->setPendingReminderIDs(stillPending);
                self->setRemindersWithOpenCount(std::move(items), open, self->m_pendingReminderIDs);
            });
    });
}

void AppState::setRemindersWithOpenCount(QList<ReminderItem> fetched, qsizetype openInAll, const QSet<QString> &hidden)
{
    // Reminders whose completion is still under way are gone from the list
    // already, and from the count with it.
    const qsizetype listed = fetched.size();
    fetched.removeIf([&](const ReminderItem &item) { return hidden.contains(item.id); });
    m_openReminderCount = openInAll - (listed - fetched.size());
    setReminders(std::move(fetched));
}
