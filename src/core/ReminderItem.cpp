#include "ReminderItem.h"

#include "L10n.h"

#include <QLocale>

QString ReminderItem::dueText() const
{
    if (!dueDate)
        return L10n::text(QStringLiteral("No date"), QStringLiteral("No date"));
    const QLocale locale;
    const QDateTime local = dueDate->toLocalTime();
    // The abbreviated date style: day, short month name and year.
    QString text = locale.toString(local.date(), QStringLiteral("d MMM yyyy"));
    if (includesTime)
        text += u", " + locale.toString(local.time(), QLocale::ShortFormat);
    return text;
}
