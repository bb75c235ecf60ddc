#include "KeepAwakeSession.h"

#include <algorithm>
#include <cmath>

QString KeepAwakeSession::countdownText(const QDateTime &at) const
{
    const double left = std::max(0.0, double(at.msecsTo(endsAt)) / 1000.0);
    const long long r = static_cast<long long>(std::ceil(left));
    const long long days = r / 86400;
    const QString clock = QString::asprintf("%02lld:%02lld:%02lld", (r % 86400) / 3600, (r % 3600) / 60, r % 60);
    return days > 0 ? QString::number(days) + u"d " + clock : clock;
}
