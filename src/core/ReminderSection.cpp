#include "ReminderSection.h"

#include "L10n.h"
#include "LocaleDates.h"

#include <QCollator>

#include <algorithm>

namespace {

QDateTime startOfDay(const QDateTime &moment)
{
    return moment.toLocalTime().date().startOfDay();
}

bool isInDay(const QDateTime &moment, QDate day)
{
    return moment.toLocalTime().date() == day;
}

QString fixedTitle(const QString &english)
{
    return L10n::text(english, english);
}

// The distant future sorts after every real date.
bool sortDateBefore(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return false;
    if (!b.isValid())
        return true;
    return a < b;
}

} // namespace

namespace ReminderSections {

bool reminderSortsBefore(const ReminderItem &a, const ReminderItem &b)
{
    if (a.dueDate && b.dueDate)
        return *a.dueDate < *b.dueDate;
    if (a.dueDate)
        return true;
    if (b.dueDate)
        return false;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a.title, b.title) < 0;
}

void sortReminders(QList<ReminderItem> &reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), reminderSortsBefore);
}

bool passes(const ReminderItem &reminder, ReminderFilter filter, const QDateTime &now)
{
    const QDateTime todayStart = startOfDay(now);
    switch (filter) {
    case ReminderFilter::overdue: return reminder.dueDate && *reminder.dueDate < todayStart;
    case ReminderFilter::today: return reminder.dueDate && isInDay(*reminder.dueDate, now.toLocalTime().date());
    case ReminderFilter::upcoming: return reminder.dueDate && *reminder.dueDate >= todayStart;
    case ReminderFilter::noDate: return !reminder.dueDate;
    case ReminderFilter::flagged: return reminder.isFlagged;
    }
    return false;
}

QList<ReminderItem> filtered(const QList<ReminderItem> &reminders, ReminderFilter filter, const QDateTime &now)
{
    QList<ReminderItem> kept;
    for (const ReminderItem &reminder : reminders) {
        if (passes(reminder, filter, now))
            kept.append(reminder);
    }
    return kept;
}

QString sectionTitle(const ReminderItem &reminder, const QDateTime &now)
{
    if (!reminder.dueDate)
        return fixedTitle(QStringLiteral("No date"));
    const QDate today = now.toLocalTime().date();
    if (*reminder.dueDate < startOfDay(now))
        return fixedTitle(QStringLiteral("Overdue"));
    if (isInDay(*reminder.dueDate, today))
        return fixedTitle(QStringLiteral("Today"));
    if (isInDay(*reminder.dueDate, today.addDays(1)))
        return fixedTitle(QStringLiteral("Tomorrow"));
    return LocaleDates::weekdayMonthDay(LocaleDates::localDay(*reminder.dueDate));
}

QList<ReminderSection> sections(const QList<ReminderItem> &reminders, const QDateTime &now)
{
    QList<ReminderSection> groups;
    for (const ReminderItem &reminder : reminders) {
        const QString title = sectionTitle(reminder, now);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const ReminderSection &section) { return section.title == title; });
        if (group == groups.end()) {
            groups.append(ReminderSection{title, {}, {}});
            group = groups.end() - 1;
        }
        group->reminders.append(reminder);
        if (reminder.dueDate && sortDateBefore(*reminder.dueDate, group->sortDate))
            group->sortDate = *reminder.dueDate;
    }
    for (ReminderSection &section : groups)
        sortReminders(section.reminders);
    std::stable_sort(groups.begin(), groups.end(), [](const ReminderSection &a, const ReminderSection &b) {
        return sortDateBefore(a.sortDate, b.sortDate);
    });
    return groups;
}

} // namespace ReminderSections
