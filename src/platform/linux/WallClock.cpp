#include "WallClock.h"

#include <QDateTime>

#include <libical/ical.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr qint64 secondsPerDay = 86400;
constexpr qint64 epochJulianDay = 2440588; // 1970-01-01

qint64 floorDivide(qint64 value, qint64 by)
{
    const qint64 quotient = value / by;
    return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

} // namespace

WallClock WallClock::utc()
{
    return WallClock();
}

WallClock WallClock::zoned(const QTimeZone &zone)
{
    WallClock clock;
    if (!zone.isValid())
        return clock;
    clock.m_kind = Kind::zoned;
    clock.m_zone = zone;
    return clock;
}

WallClock WallClock::fromFile(icaltimezone *zone)
{
    WallClock clock;
    if (!zone)
        return clock;
    clock.m_kind = Kind::fromFile;
    clock.m_fileZone = zone;
    return clock;
}

WallClock WallClock::floating()
{
    return zoned(QTimeZone::systemTimeZone());
}

qint64 WallClock::wallSeconds(const QDate &day, int hour, int minute, int second)
{
    return dayNumber(day) * secondsPerDay + qint64(hour) * 3600 + qint64(minute) * 60 + second;
}

qint64 WallClock::dayNumber(const QDate &day)
{
    return day.toJulianDay() - epochJulianDay;
}

QDate WallClock::dayOf(qint64 wall)
{
    return QDate::fromJulianDay(floorDivide(wall, secondsPerDay) + epochJulianDay);
}

int WallClock::offsetAt(qint64 moment) const
{
    switch (m_kind) {
    case Kind::utc: return 0;
    case Kind::fromFile: {
        icaltimetype at = icaltime_from_timet_with_zone(time_t(moment), 0, icaltimezone_get_utc_timezone());
        int isDaylight = 0;
        return icaltimezone_get_utc_offset_of_utc_time(m_fileZone, &at, &isDaylight);
    }
    case Kind::zoned: break;
    }
    for (const Stretch &stretch : m_stretches) {
        if (moment >= stretch.begin && moment < stretch.end)
            return stretch.offset;
    }
    // The offset holds from the last change at or before the moment to the
    // next change after it.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(moment, QTimeZone::utc());
    Stretch stretch;
    stretch.offset = m_zone.offsetFromUtc(at);
    const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData next = m_zone.nextTransition(at);
    stretch.begin = previous.atUtc.isValid() ? previous.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    stretch.end = next.atUtc.isValid() ? next.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    if (moment >= stretch.begin && moment < stretch.end) {
        m_stretches[std::size_t(m_nextStretch)] = stretch;
        m_nextStretch = (m_nextStretch + 1) % int(m_stretches.size());
    }
    return stretch.offset;
}

qint64 WallClock::moment(qint64 wall) const
{
    if (m_kind == Kind::utc)
        return wall;
    // The offsets in force a day either side cover any change near the
    // time; an offset fits when the moment it gives has that offset.
    const std::array<int, 3> candidates{offsetAt(wall - secondsPerDay), offsetAt(wall), offsetAt(wall + secondsPerDay)};
    std::optional<int> fitting;
    for (const int offset : candidates) {
        if (offsetAt(wall - offset) == offset && (!fitting || offset > *fitting))
            fitting = offset; // the larger offset is the earlier moment
    }
    if (fitting)
        return wall - *fitting;
    // In a gap: the offset from before the change, which is the one in
    // force at the earliest moment the candidates name.
    const int largest = *std::max_element(candidates.begin(), candidates.end());
    return wall - offsetAt(wall - largest);
}

qint64 WallClock::wall(qint64 moment) const
{
    return moment + offsetAt(moment);
}

std::pair<qint64, qint64> WallClock::wallRange(qint64 from, qint64 to) const
{
    int lowest = offsetAt(from);
    int highest = lowest;
    auto consider = [&](int offset) {
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    };
    consider(offsetAt(to));
    switch (m_kind) {
    case Kind::utc: break;
    case Kind::zoned:
        for (const QTimeZone::OffsetData &change : m_zone.transitions(QDateTime::fromSecsSinceEpoch(from, QTimeZone::utc()),
                                                                      QDateTime::fromSecsSinceEpoch(to, QTimeZone::utc())))
            consider(change.offsetFromUtc);
        break;
    case Kind::fromFile: {
        // The file's zone tells no changes: it is asked every few hours, or
        // for a long span the widest offsets there are stand in.
        constexpr qint64 step = 6 * 3600;
        if (to - from > 40 * secondsPerDay) {
            consider(-14 * 3600);
            consider(14 * 3600);
            break;
        }
        for (qint64 at = from; at < to; at += step)
            consider(offsetAt(at));
        break;
    }
    }
    return {from + lowest, to + highest};
}
