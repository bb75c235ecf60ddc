#include "ReminderFilter.h"

#include "L10n.h"

namespace ReminderFilters {

QList<ReminderFilter> offered()
{
    return {ReminderFilter::overdue, ReminderFilter::today, ReminderFilter::upcoming};
}

QString title(ReminderFilter filter)
{
    const auto localized = [](const QString &english) { return L10n::text(english, english); };
    switch (filter) {
    case ReminderFilter::overdue: return localized(QStringLiteral("Overdue"));
    case ReminderFilter::today: return localized(QStringLiteral("Today"));
    case ReminderFilter::upcoming: return localized(QStringLiteral("Scheduled"));
    case ReminderFilter::noDate: return localized(QStringLiteral("No Date"));
    case ReminderFilter::flagged: return localized(QStringLiteral("Flagged"));
    }
    return {};
}

ReminderFilter effective(const QString &storedRawValue)
{
    const std::optional<ReminderFilter> stored = fromRawValue<ReminderFilter>(storedRawValue);
    if (!stored || !offered().contains(*stored))
        return ReminderFilter::today;
    return *stored;
}

} // namespace ReminderFilters
