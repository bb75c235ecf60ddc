#include "cards/focus/FocusDurationText.h"

#include "core/LocaleNumbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace FocusDurationText {

namespace {

// A run of decimal digits of one or more scripts, as a number; none for an
// empty run, any other character, or a value beyond what a field can hold.
std::optional<long long> wholeNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        if (c.category() != QChar::Number_DecimalDigit)
            return std::nullopt;
        value = value * 10 + c.digitValue();
        if (value > 100'000'000)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<int> parsedSeconds(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QStringList pieces = trimmed.split(u':', Qt::KeepEmptyParts);
    if (pieces.size() == 1) {
        const std::optional<long long> minutes = wholeNumber(pieces[0]);
        if (!minutes)
            return std::nullopt;
        return int(std::min<long long>(*minutes * 60, 1'000'000'000));
    }
    if (pieces.size() == 2) {
        const std::optional<long long> minutes = wholeNumber(pieces[0]);
        const std::optional<long long> seconds = wholeNumber(pieces[1]);
        if (!minutes || !seconds || *seconds > 59)
            return std::nullopt;
        return int(std::min<long long>(*minutes * 60 + *seconds, 1'000'000'000));
    }
    return std::nullopt;
}

QString sanitized(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (c.isNumber() || c == u':')
            kept.append(c);
        if (kept.size() == 5)
            break;
    }
    return kept;
}

QString minutesText(int minutes)
{
    return LocaleNumbers::minutesSeconds(std::clamp(minutes, minimumMinutes, maximumMinutes) * 60LL);
}

int storedMinutes(double focusDurationSeconds)
{
    const double minutes = std::round(focusDurationSeconds / 60);
    if (std::isnan(minutes))
        return minimumMinutes;
    return int(std::clamp(minutes, double(minimumMinutes), 1'000'000.0));
}

int committedMinutes(int seconds)
{
    const int clamped = std::clamp(seconds, minimumMinutes * 60, maximumMinutes * 60);
    return std::max(minimumMinutes, (clamped + 59) / 60);
}

} // namespace FocusDurationText
