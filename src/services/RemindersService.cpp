#include "RemindersService.h"

#include "core/L10n.h"
#include "base/Clock.h"
#include "platform/EventStore.h"

#include <QCollator>

#include <algorithm>

namespace {

std::optional<QString> nonEmpty(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

RemindersConnectionState outcome(const std::optional<QString> &error)
{
    return error ? RemindersConnectionState::failed(*error) : RemindersConnectionState::ready();
}

// The reminder that an item shows: by its identifier, else by the
// identifier it carries everywhere it is synchronised to.
std::optional<EventStoreReminder> matching(const EventStore &store, const ReminderItem &item)
{
    if (std::optional<EventStoreReminder> found = store.reminder(item.id))
        return found;
    if (item.externalIdentifier) {
        const QList<EventStoreReminder> found = store.remindersWithExternalIdentifier(*item.externalIdentifier);
        if (!found.isEmpty())
            return found.first();
    }
    return std::nullopt;
}

} // namespace

RemindersService::RemindersService(EventStore &store, Clock &clock, QObject *parent)
    : QObject(parent), m_store(store), m_clock(clock)
{
}

template <typename Result>
void RemindersService::deliver(std::function<void(Result)> completion, Result result)
{
    QMetaObject::invokeMethod(
        this,
        [completion = std::move(completion), result = std::move(result)] {
            if (completion)
                completion(result);
        },
        Qt::QueuedConnection);
}

void RemindersService::requestPermission(std::function<void(bool)> completion)
{
    EventStore *store = &m_store;
    // A fresh account has no calendars folder yet; the first reminder makes
    // it, so that is no refusal.
    m_queue.run(this, [store] { return store->hasAccess() || store->canStartReminders(); },
                [completion = std::move(completion)](bool granted) {
                    if (completion)
                        completion(granted);
                });
}

void RemindersService::fetchOpenReminders(int limit,
                                          std::function<void(RemindersConnectionState, QList<ReminderItem>,
                                                             qsizetype openCount)>
                                              completion)
{
    EventStore *store = &m_store;
    using Answer = std::tuple<RemindersConnectionState, QList<ReminderItem>, qsizetype>;
    m_queue.run(
        this,
        [store, limit] {
            if (!store->hasAccess()) {
                if (store->canStartReminders())
                    return Answer{RemindersConnectionState::readyWithoutList(), {}, 0};
                return Answer{RemindersConnectionState::denied(), {}, 0};
            }
            const QList<EventStoreReminder> ordered = sorted(store->incompleteReminders());
            QList<ReminderItem> items;
            for (const EventStoreReminder &reminder : ordered.first(std::min<qsizetype>(std::max(limit, 0), ordered.size())))
                items.append(item(reminder));
            // Without open reminders, say whether a list exists at all.
            const RemindersConnectionState state = ordered.isEmpty() && !store->hasReminderList()
                ? RemindersConnectionState::readyWithoutList()
                : RemindersConnectionState::ready();
            return Answer{state, items, ordered.size()};
        },
        [completion = std::move(completion)](Answer answer) {
            if (completion)
                completion(std::get<0>(answer), std::get<1>(answer), std::get<2>(answer));
        });
}

void RemindersService::addReminder(const ReminderDraft &draft, std::function<void(RemindersConnectionState)> completion)
{
    if (!nonEmpty(draft.title)) {
        deliver(std::move(completion), RemindersConnectionState::ready());
        return;
    }
    EventStore *store = &m_store;
    const NewReminder reminder = newReminder(draft);
    m_queue.run(
        this,
        [store, reminder] {
            if (!store->hasAccess() && !store->canStartReminders())
                return RemindersConnectionState::denied();
            const std::optional<QString> list = store->defaultReminderList();
            if (!list)
                return RemindersConnectionState::failed(
                    L10n::text(QStringLiteral("No default Reminders list is available."),
                               QStringLiteral("No reminders list is available in the calendars folder.")));
            return outcome(store->saveNewReminder(*list, reminder));
        },
        [completion = std::move(completion)](RemindersConnectionState state) {
            if (completion)
                completion(state);
        });
}

void RemindersService::setCompleted(const ReminderItem &item, bool completed,
                                    std::function<void(RemindersConnectionState)> completion)
{
    EventStore *store = &m_store;
    const QDateTime now = m_clock.now();
    m_queue.run(
        this,
        [store, item, completed, now] {
            if (!store->hasAccess())
                return RemindersConnectionState::denied();
            const std::optional<EventStoreReminder> found = matching(*store, item);
            if (!found)
                return RemindersConnectionState::failed(L10n::text(QStringLiteral("Reminder could not be found."),
                                                                   QStringLiteral("Reminder could not be found.")));
            return outcome(store->setReminderCompleted(found->identifier, completed, now));
        },
        [completion = std::move(completion)](RemindersConnectionState state) {
            if (completion)
                completion(state);
        });
}

void RemindersService::resetStore()
{
    // Work already queued still runs against what it saw; the store's
    // reload belongs to the main thread, where this is called.
    m_store.reload();
}

QList<EventStoreReminder> RemindersService::sorted(QList<EventStoreReminder> reminders)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(reminders.begin(), reminders.end(), [&](const EventStoreReminder &a, const EventStoreReminder &b) {
        if (a.dueDate && b.dueDate)
            return *a.dueDate < *b.dueDate;
        if (a.dueDate || b.dueDate)
            return bool(a.dueDate);
        return collator.compare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
    });
    return reminders;
}

ReminderItem RemindersService::item(const EventStoreReminder &stored)
{
    ReminderItem item;
    item.id = stored.identifier;
    item.externalIdentifier = stored.externalIdentifier;
    item.title = stored.title.value_or(QStringLiteral("Untitled"));
    item.notes = stored.notes;
    item.dueDate = stored.dueDate;
    item.includesTime = stored.dueDate && stored.dueHasTime;
    item.priority = stored.priority;
    item.isFlagged = stored.isFlagged;
    item.url = stored.url;
    item.isCompleted = stored.isCompleted;
    item.repeats = stored.repeats;
    return item;
}

std::optional<QUrl> RemindersService::normalizedURL(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl direct(trimmed, QUrl::StrictMode);
    if (direct.isValid() && !direct.scheme().isEmpty())
        return direct;
    if (trimmed.contains(u' '))
        return std::nullopt;
    const QUrl withScheme(u"https://" + trimmed, QUrl::StrictMode);
    if (!withScheme.isValid())
        return std::nullopt;
    return withScheme;
}

NewReminder RemindersService::newReminder(const ReminderDraft &draft)
{
    NewReminder reminder;
    reminder.title = draft.title.trimmed();
    reminder.notes = nonEmpty(draft.notes);
    reminder.priority = draft.priority;
    reminder.url = normalizedURL(draft.url);
    reminder.isFlagged = draft.isFlagged;
    if (draft.hasDate) {
        const QDateTime local = draft.dueDate.toLocalTime();
        reminder.dueDay = local.date();
        if (draft.hasTime) {
            reminder.dueTime = QTime(local.time().hour(), local.time().minute());
            reminder.alarmDate = draft.dueDate;
        }
    }
    return reminder;
}
