#include "ReminderItem.h"

#include "L10n.h"
#include "LocaleDates.h"

QString ReminderItem::dueText() const
{
    if (!dueDate)
        return L10n::text(QStringLiteral("No date"), QStringLiteral("No date"));
    return includesTime ? LocaleDates::abbreviatedDateTime(*dueDate)
                        : LocaleDates::abbreviatedDate(LocaleDates::localDay(*dueDate));
}
