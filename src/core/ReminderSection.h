#pragma once

#include "ReminderFilter.h"
#include "ReminderItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One titled day group of the Reminders card.
struct ReminderSection
{
    QString title;      // also the group's identity
    QDateTime sortDate; // earliest due date; QDateTime() stands for the distant future
    QList<ReminderItem> reminders;

    friend bool operator==(const ReminderSection &, const ReminderSection &) = default;
};

// The list model of the Reminders card and the shared reminder order. Every
// day boundary is the user's local midnight; now is passed in so the rules
// can be checked at any moment.
namespace ReminderSections {

// Dated before undated, earlier due date first, undated by title (localised,
// case-insensitive). A strict weak order: equal dates and titles that
// compare the same are not ordered, so a stable sort keeps them as they were.
bool reminderSortsBefore(const ReminderItem &a, const ReminderItem &b);

// Sorts stably by reminderSortsBefore.
void sortReminders(QList<ReminderItem> &reminders);

// Whether the reminder is listed under the filter at now.
bool passes(const ReminderItem &reminder, ReminderFilter filter, const QDateTime &now);

// The reminders that pass, in their given order.
QList<ReminderItem> filtered(const QList<ReminderItem> &reminders, ReminderFilter filter, const QDateTime &now);

// The title of the day group the reminder falls into.
QString sectionTitle(const ReminderItem &reminder, const QDateTime &now);

// The reminders grouped by section title, each group in the shared order,
// the groups by their earliest due date.
QList<ReminderSection> sections(const QList<ReminderItem> &reminders, const QDateTime &now);

} // namespace ReminderSections
