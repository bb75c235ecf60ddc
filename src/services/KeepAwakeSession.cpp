#include "KeepAwakeSession.h"

#include "core/LocaleNumbers.h"

#include <algorithm>
#include <cmath>

QString KeepAwakeSession::countdownText(const QDateTime &at) const
{
    const double left = std::max(0.0, double(at.msecsTo(endsAt)) / 1000.0);
    const long long r = static_cast<long long>(std::ceil(left));
    return LocaleNumbers::daysHoursMinutesSeconds(r);
}
