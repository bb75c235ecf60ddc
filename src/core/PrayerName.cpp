#include "PrayerName.h"

#include "L10n.h"

namespace PrayerNames {

QString title(PrayerName name)
{
    static const std::array<QString, 6> english{QStringLiteral("Fajr"), QStringLiteral("Sunrise"),
                                                QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                                                QStringLiteral("Maghrib"), QStringLiteral("Isha")};
    const QString &text = english[static_cast<std::size_t>(name)];
    return L10n::text(text, text);
}

} // namespace PrayerNames
