#pragma once

#include "RawEnum.h"

#include <QList>
#include <QString>

// The ways the Reminders card can narrow the open reminders. Only the first
// three are offered; the other two exist so that stored values naming them
// are recognised (and then shown as today).
enum class ReminderFilter { overdue, today, upcoming, noDate, flagged };

template <>
struct RawNames<ReminderFilter>
{
    static constexpr std::array names{"overdue", "today", "upcoming", "noDate", "flagged"};
};

namespace ReminderFilters {

// The preference the chosen filter is kept under, and its default.
inline const QString settingKey = QStringLiteral("tovikReminderFilter");
inline const QString defaultRawValue = QStringLiteral("today");

// The filters the card offers, in the order it shows them.
QList<ReminderFilter> offered();

// The localised name of a filter.
QString title(ReminderFilter filter);

// The filter a stored value stands for: today for anything that is not one
// of the offered filters.
ReminderFilter effective(const QString &storedRawValue);

} // namespace ReminderFilters
