// Reminders module: the open reminders, adding one and completing one.
#include "state/AppState.h"

#include "services/RemindersService.h"

#include <QPointer>

namespace {

constexpr int reminderFetchLimit = 12;

QList<ReminderItem> withoutPending(QList<ReminderItem> items, const QSet<QString> &pending)
{
    items.removeIf([&](const ReminderItem &item) { return pending.contains(item.id); });
    return items;
}

} // namespace

void AppState::refreshReminders()
{
    if (isHidden(RailModule::reminders))
        return;
    QPointer<AppState> self(this);
    m_remindersService->fetchOpenReminders(reminderFetchLimit, [self](RemindersConnectionState state,
                                                                      QList<ReminderItem> items) {
        if (!self)
            return;
        if (self->isHidden(RailModule::reminders)) {
            self->setRemindersConnection(RemindersConnectionState::notDetermined());
            return;
        }
        self->setRemindersConnection(std::move(state));
        self->setReminders(withoutPending(std::move(items), self->m_pendingReminderIDs));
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
            reminderFetchLimit, [self, added, completion = std::move(completion)](RemindersConnectionState fetched,
                                                                                  QList<ReminderItem> items) {
                if (!self)
                    return;
                // A save that failed stays on show: the list that follows
                // may well be readable, but the reminder is not in it.
                const bool saved = added == RemindersConnectionState::ready();
                self->setRemindersConnection(saved ? std::move(fetched) : added);
                self->setReminders(std::move(items));
                if (completion)
                    completion(saved);
            });
    });
}

void AppState::toggleReminder(const ReminderItem &reminder)
{
    if (m_pendingReminderIDs.contains(reminder.id))
        return;
    QSet<QString> pending = m_pendingReminderIDs;
    pending.insert(reminder.id);
    setPendingReminderIDs(std::move(pending));
    const bool completed = !reminder.isCompleted;
    if (completed) {
        QList<ReminderItem> remaining = m_reminders;
        remaining.removeIf([&](const ReminderItem &item) { return item.id == reminder.id; });
        setReminders(std::move(remaining));
    }

    QPointer<AppState> self(this);
    m_remindersService->setCompleted(reminder, completed, [self, id = reminder.id](RemindersConnectionState changed) {
        if (!self)
            return;
        self->m_snoozedReminderDates.remove(id);
        self->m_remindersService->fetchOpenReminders(
            reminderFetchLimit, [self, id, changed](RemindersConnectionState fetched, QList<ReminderItem> items) {
                if (!self)
                    return;
                QSet<QString> stillPending = self->m_pendingReminderIDs;
                stillPending.remove(id);
                self->setPendingReminderIDs(stillPending);
                self->setRemindersConnection(changed == RemindersConnectionState::ready() ? std::move(fetched)
                                                                                          : changed);
                self->setReminders(withoutPending(std::move(items), self->m_pendingReminderIDs));
            });
    });
}
