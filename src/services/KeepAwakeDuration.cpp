#include "KeepAwakeDuration.h"

#include "KeepAwakeManager.h"

namespace KeepAwakeDuration {

namespace {

std::optional<long long> number(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    QString digits;
    for (const char32_t character : trimmed.toUcs4()) {
        const int value = QChar::digitValue(character);
        if (value < 0)
            return std::nullopt;
        digits += QString::number(value);
    }
    bool ok = false;
    const long long result = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return result;
}

} // namespace

std::optional<double> seconds(const QString &days, const QString &hours, const QString &minutes)
{
    const std::optional<long long> d = number(days);
    const std::optional<long long> h = number(hours);
    const std::optional<long long> m = number(minutes);
    if (!d || *d > 7 || !h || *h > 168 || !m || *m > 10080)
        return std::nullopt;
    const long long total = *d * 86400 + *h * 3600 + *m * 60;
    if (total < KeepAwakeManager::minimumDuration || total > KeepAwakeManager::maximumDuration)
        return std::nullopt;
    return double(total);
}

} // namespace KeepAwakeDuration
