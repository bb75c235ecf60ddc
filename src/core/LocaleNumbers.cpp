#include "LocaleNumbers.h"

#include "L10n.h"

#include <algorithm>

namespace LocaleNumbers {

QString count(long long value)
{
    return QString::number(value);
}

QString decimal(double value, int decimals, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return latinDigits(plain.toString(value, 'f', decimals));
}

QString latinDigits(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x80)
            continue;
        if (c.category() == QChar::Number_DecimalDigit)
            c = QChar(u'0' + c.digitValue());
        else if (c == u'\u066B') // Arabic decimal separator
            c = u'.';
        else if (c == u'\u066C') // Arabic thousands separator
            c = u',';
        else if (c == u'\u066A') // Arabic percent sign
            c = u'%';
    }
    return text;
}

QString minutesSeconds(long long seconds)
{
    seconds = std::max(0LL, seconds);
    return QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

QString daysHoursMinutesSeconds(long long seconds)
{
    seconds = std::max(0LL, seconds);
    const long long days = seconds / 86400;
    const QString clock =
        QString::asprintf("%02lld:%02lld:%02lld", (seconds % 86400) / 3600, (seconds % 3600) / 60, seconds % 60);
    if (days == 0)
        return clock;
    return L10n::format(QStringLiteral("duration.daysAndClock"), QStringLiteral("%dd %@"), {days, clock});
}

} // namespace LocaleNumbers
