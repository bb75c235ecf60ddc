#include "RecurrenceRule.h"

#include "WallClock.h"

#include <libical/ical.h>

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 secondsPerDay = 86400;
// Years outside this range are not calendar dates anyone keeps.
constexpr int firstYear = 1;
constexpr int lastYear = 9999;

qint64 floorDivide(qint64 value, qint64 by)
{
    const qint64 quotient = value / by;
    return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

qint64 floorModulo(qint64 value, qint64 by)
{
    return value - floorDivide(value, by) * by;
}

qint64 ceilDivide(qint64 value, qint64 by)
{
    return -floorDivide(-value, by);
}

// 0 Monday .. 6 Sunday; 1970-01-01 was a Thursday.
int weekdayOf(qint64 day)
{
    return int(floorModulo(day + 3, 7));
}

QDate dateOf(qint64 day)
{
    return WallClock::dayOf(day * secondsPerDay);
}

qint64 dayOf(const QDate &date)
{
    return WallClock::dayNumber(date);
}

// The first day of week 1 of a year: the week (starting on weekStart)
// that holds 4 January, so the one with at least four days of the year.
qint64 firstWeekStart(int year, int weekStart)
{
    const qint64 fourth = dayOf(QDate(year, 1, 4));
    return fourth - floorModulo(weekdayOf(fourth) - weekStart, 7);
}

int libicalWeekday(int weekday)
{
    // libical counts Sunday 1 .. Saturday 7.
    return weekday == ICAL_NO_WEEKDAY ? 0 : (weekday + 5) % 7;
}

template <std::size_t N>
QList<int> valuesOf(const short (&values)[N])
{
    QList<int> result;
    for (std::size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        result.append(values[i]);
    return result;
}

QList<int> sortedUnique(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Values of a BY part within [low, high]; nothing at all when the part had
// values and none of them was in range (the rule then names no instance).
std::optional<QList<int>> inRange(const QList<int> &values, int low, int high, bool signedRange)
{
    QList<int> result;
    for (const int value : values) {
        if ((value >= low && value <= high) || (signedRange && value <= -low && value >= -high))
            result.append(value);
    }
    if (!values.isEmpty() && result.isEmpty())
        return std::nullopt;
    return sortedUnique(result);
}

QList<int> allValues(int count)
{
    QList<int> values;
    values.reserve(count);
    for (int value = 0; value < count; ++value)
        values.append(value);
    return values;
}

} // namespace

std::optional<RecurrenceRule> RecurrenceRule::from(const icalrecurrencetype &rule, qint64 start,
                                                   std::optional<qint64> until)
{
    RecurrenceRule result;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE: result.m_frequency = Frequency::secondly; break;
    case ICAL_MINUTELY_RECURRENCE: result.m_frequency = Frequency::minutely; break;
    case ICAL_HOURLY_RECURRENCE: result.m_frequency = Frequency::hourly; break;
    case ICAL_DAILY_RECURRENCE: result.m_frequency = Frequency::daily; break;
    case ICAL_WEEKLY_RECURRENCE: result.m_frequency = Frequency::weekly; break;
    case ICAL_MONTHLY_RECURRENCE: result.m_frequency = Frequency::monthly; break;
    case ICAL_YEARLY_RECURRENCE: result.m_frequency = Frequency::yearly; break;
    case ICAL_NO_RECURRENCE: return std::nullopt;
    }
    // Other calendar systems (RSCALE) are not expanded.
    if (rule.rscale && qstricmp(rule.rscale, "GREGORIAN") != 0)
        return std::nullopt;
    result.m_interval = std::max<qint64>(1, rule.interval);
    result.m_start = start;
    result.m_until = until;
    if (rule.count > 0)
        result.m_count = rule.count;
    result.m_weekStart = rule.week_start == ICAL_NO_WEEKDAY ? 0 : libicalWeekday(rule.week_start);
    const Frequency frequency = result.m_frequency;

    const auto seconds = inRange(valuesOf(rule.by_second), 0, 59, false);
    const auto minutes = inRange(valuesOf(rule.by_minute), 0, 59, false);
    const auto hours = inRange(valuesOf(rule.by_hour), 0, 23, false);
    const auto monthDays = inRange(valuesOf(rule.by_month_day), 1, 31, true);
    const auto yearDays = inRange(valuesOf(rule.by_year_day), 1, 366, true);
    const auto weekNumbers = inRange(valuesOf(rule.by_week_no), 1, 53, true);
    const auto setPositions = inRange(valuesOf(rule.by_set_pos), 1, 366, true);
    QList<int> monthValues;
    for (const int encoded : valuesOf(rule.by_month)) {
        if (!icalrecurrencetype_month_is_leap(short(encoded)))
            monthValues.append(icalrecurrencetype_month_month(short(encoded)));
    }
    const auto months = inRange(monthValues, 1, 12, false);
    if (!seconds || !minutes || !hours || !monthDays || !yearDays || !weekNumbers || !setPositions || !months)
        return std::nullopt;
    const QList<int> byDay = valuesOf(rule.by_day);

    result.m_explicitParts = !seconds->isEmpty() || !minutes->isEmpty() || !hours->isEmpty() || !monthDays->isEmpty()
        || !yearDays->isEmpty() || !weekNumbers->isEmpty() || !setPositions->isEmpty() || !months->isEmpty()
        || !byDay.isEmpty() || !valuesOf(rule.by_month).isEmpty();

    for (const int month : *months)
        result.m_months.set(std::size_t(month));
    for (const int day : *monthDays) {
        if (day > 0)
            result.m_monthDays.set(std::size_t(day));
        else
            result.m_monthDaysFromEnd.set(std::size_t(-day));
    }
    for (const int day : *yearDays) {
        if (day > 0)
            result.m_yearDays.set(std::size_t(day));
        else
            result.m_yearDaysFromEnd.set(std::size_t(-day));
    }
    for (const int week : *weekNumbers) {
        if (week > 0)
            result.m_weekNumbers.set(std::size_t(week));
        else
            result.m_weekNumbersFromEnd.set(std::size_t(-week));
    }
    // Ordinals ("the last Friday") count within the month or the year of
    // monthly and yearly rules only; elsewhere the weekday alone counts.
    const bool ordinalsCount = frequency == Frequency::monthly
        || (frequency == Frequency::yearly && weekNumbers->isEmpty());
    result.m_ordinalsInMonth = frequency == Frequency::monthly || !months->isEmpty();
    for (const int encoded : byDay) {
        const int weekday = icalrecurrencetype_day_day_of_week(short(encoded));
        if (weekday < ICAL_SUNDAY_WEEKDAY || weekday > ICAL_SATURDAY_WEEKDAY)
            continue;
        const int ordinal = icalrecurrencetype_day_position(short(encoded));
        if (ordinal == 0 || !ordinalsCount)
            result.m_weekdays.set(std::size_t(libicalWeekday(weekday)));
        else if (ordinal >= -53 && ordinal <= 53)
            result.m_positions.append(Position{libicalWeekday(weekday), ordinal});
    }
    if (!byDay.isEmpty() && result.m_weekdays.none() && result.m_positions.isEmpty())
        return std::nullopt;

    // What the rule leaves open comes from the start, as RFC 5545 says.
    const QDate startDate = WallClock::dayOf(start);
    const qint64 timeOfDay = floorModulo(start, secondsPerDay);
    if (monthDays->isEmpty() && yearDays->isEmpty() && weekNumbers->isEmpty() && byDay.isEmpty()) {
        switch (frequency) {
        case Frequency::yearly:
            if (months->isEmpty())
                result.m_months.set(std::size_t(startDate.month()));
            result.m_monthDays.set(std::size_t(startDate.day()));
            break;
        case Frequency::monthly: result.m_monthDays.set(std::size_t(startDate.day())); break;
        case Frequency::weekly: result.m_weekdays.set(std::size_t(weekdayOf(WallClock::dayNumber(startDate)))); break;
        default: break;
        }
    }
    result.m_hours = *hours;
    result.m_minutes = *minutes;
    result.m_seconds = *seconds;
    if (frequency > Frequency::hourly && result.m_hours.isEmpty())
        result.m_hours = {int(timeOfDay / 3600)};
    if (frequency > Frequency::minutely && result.m_minutes.isEmpty())
        result.m_minutes = {int(timeOfDay / 60 % 60)};
    if (frequency > Frequency::secondly && result.m_seconds.isEmpty())
        result.m_seconds = {int(timeOfDay % 60)};
    result.m_setPositions = *setPositions;
    result.m_anyMonthDay = result.m_monthDays.any() || result.m_monthDaysFromEnd.any();
    result.m_anyYearDay = result.m_yearDays.any() || result.m_yearDaysFromEnd.any();
    result.m_anyWeekNumber = result.m_weekNumbers.any() || result.m_weekNumbersFromEnd.any();
    result.m_anyWeekday = result.m_weekdays.any() || !result.m_positions.isEmpty();
    return result;
}

bool RecurrenceRule::hasDayParts() const
{
    return m_months.any() || m_anyMonthDay || m_anyYearDay || m_anyWeekNumber || m_anyWeekday;
}

bool RecurrenceRule::dayMatches(qint64 day) const
{
    const QDate date = dateOf(day);
    if (!date.isValid() || date.year() < firstYear || date.year() > lastYear)
        return false;
    if (m_months.any() && !m_months.test(std::size_t(date.month())))
        return false;
    if (m_anyMonthDay) {
        const int fromEnd = date.daysInMonth() - date.day() + 1;
        if (!m_monthDays.test(std::size_t(date.day())) && !m_monthDaysFromEnd.test(std::size_t(fromEnd)))
            return false;
    }
    if (m_anyYearDay) {
        const int fromEnd = date.daysInYear() - date.dayOfYear() + 1;
        if (!m_yearDays.test(std::size_t(date.dayOfYear())) && !m_yearDaysFromEnd.test(std::size_t(fromEnd)))
            return false;
    }
    const int weekday = weekdayOf(day);
    if (m_anyWeekNumber) {
        // The week belongs to the year that holds its fourth day.
        const qint64 weekBegins = day - floorModulo(weekday - m_weekStart, 7);
        const int weekYear = dateOf(weekBegins + 3).year();
        const qint64 first = firstWeekStart(weekYear, m_weekStart);
        const qint64 number = (weekBegins - first) / 7 + 1;
        const qint64 weeks = (firstWeekStart(weekYear + 1, m_weekStart) - first) / 7;
        const qint64 fromEnd = weeks - number + 1;
        const bool matches = (number >= 1 && number <= 53 && m_weekNumbers.test(std::size_t(number)))
            || (fromEnd >= 1 && fromEnd <= 53 && m_weekNumbersFromEnd.test(std::size_t(fromEnd)));
        if (!matches)
            return false;
    }
    if (m_anyWeekday) {
        bool matches = m_weekdays.test(std::size_t(weekday));
        if (!matches && !m_positions.isEmpty()) {
            const int dayInScope = m_ordinalsInMonth ? date.day() : date.dayOfYear();
            const int scopeLength = m_ordinalsInMonth ? date.daysInMonth() : date.daysInYear();
            const int ordinal = (dayInScope - 1) / 7 + 1;
            const int ordinalFromEnd = -((scopeLength - dayInScope) / 7 + 1);
            for (const Position &position : m_positions) {
                if (position.weekday == weekday && (position.ordinal == ordinal || position.ordinal == ordinalFromEnd))
                    matches = true;
            }
        }
        if (!matches)
            return false;
    }
    return true;
}

qint64 RecurrenceRule::periodOf(qint64 day) const
{
    switch (m_frequency) {
    case Frequency::weekly: return floorDivide(day - (m_weekStart - 3), 7);
    case Frequency::monthly: {
        const QDate date = dateOf(day);
        return qint64(date.year()) * 12 + date.month() - 1;
    }
    case Frequency::yearly: return dateOf(day).year();
    default: return day;
    }
}

std::pair<qint64, qint64> RecurrenceRule::daysOf(qint64 period) const
{
    switch (m_frequency) {
    case Frequency::weekly: {
        const qint64 first = period * 7 + (m_weekStart - 3);
        return {first, first + 7};
    }
    case Frequency::monthly: {
        const QDate first(int(floorDivide(period, 12)), int(floorModulo(period, 12)) + 1, 1);
        return {dayOf(first), dayOf(first) + first.daysInMonth()};
    }
    case Frequency::yearly: {
        const QDate first(int(period), 1, 1);
        return {dayOf(first), dayOf(first) + first.daysInYear()};
    }
    default: return {period, period + 1};
    }
}

qint64 RecurrenceRule::timeCount() const
{
    return qint64(m_hours.size()) * m_minutes.size() * m_seconds.size();
}

qint64 RecurrenceRule::timeAt(qint64 index) const
{
    const qint64 perHour = qint64(m_minutes.size()) * m_seconds.size();
    return qint64(m_hours[index / perHour]) * 3600 + qint64(m_minutes[index / m_seconds.size() % m_minutes.size()]) * 60
        + m_seconds[index % m_seconds.size()];
}

namespace {

enum class Step { next, stop, outOfWork };

// The indexes (from 0) that set positions pick out of a set of a size, in
// order and without repeats.
QList<qint64> pickedIndexes(const QList<int> &positions, qint64 size)
{
    QList<qint64> indexes;
    for (const int position : positions) {
        const qint64 index = position > 0 ? position - 1 : size + position;
        if (index >= 0 && index < size)
            indexes.append(index);
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

} // namespace

template <typename Visit>
bool RecurrenceRule::visitPeriod(qint64 period, qint64 listFrom, qint64 &work, qint64 *counted,
                                 const Visit &visit) const
{
    // visit(instance) answers a Step; this answers false when the
    // expansion is to end (stopped, or out of work: work < 0 tells).
    const auto [first, end] = daysOf(period);
    const qint64 times = timeCount();
    if (m_setPositions.isEmpty()) {
        // Days before listFrom are only counted, and only when asked to.
        for (qint64 day = counted ? first : std::max(first, listFrom); day < end; ++day) {
            if (--work < 0)
                return false;
            if (!dayMatches(day))
                continue;
            if (day < listFrom) {
                *counted += instancesOn(day, work);
                continue;
            }
            for (qint64 time = 0; time < times; ++time) {
                if (--work < 0)
                    return false;
                if (visit(day * secondsPerDay + timeAt(time)) != Step::next)
                    return false;
            }
        }
        return work >= 0;
    }
    // Positions pick from the whole period's set, in order.
    QList<qint64> days;
    for (qint64 day = first; day < end; ++day) {
        if (--work < 0)
            return false;
        if (dayMatches(day))
            days.append(day);
    }
    for (const qint64 index : pickedIndexes(m_setPositions, qint64(days.size()) * times)) {
        if (--work < 0)
            return false;
        if (visit(days[index / times] * secondsPerDay + timeAt(index % times)) != Step::next)
            return false;
    }
    return true;
}

qint64 RecurrenceRule::instancesOn(qint64 day, qint64 &work) const
{
    // Every time of the day counts, but those before the start.
    const qint64 times = timeCount();
    const qint64 base = day * secondsPerDay;
    if (base + timeAt(0) >= m_start)
        return times;
    qint64 count = 0;
    for (qint64 time = times - 1; time >= 0 && base + timeAt(time) >= m_start && --work >= 0; --time)
        ++count;
    return count;
}

template <typename Visit>
bool RecurrenceRule::visitShortDay(qint64 day, qint64 &work, const Visit &visit) const
{
    static const QList<int> everyHour = allValues(24);
    static const QList<int> everyMinute = allValues(60);
    const QList<int> &hours = m_hours.isEmpty() ? everyHour : m_hours;
    const qint64 base = day * secondsPerDay;
    // The instances of one step of the rule, positions applied.
    auto visitStep = [&](QList<qint64> &instances) {
        if (!m_setPositions.isEmpty()) {
            QList<qint64> picked;
            for (const qint64 index : pickedIndexes(m_setPositions, instances.size()))
                picked.append(instances[index]);
            instances = picked;
        }
        for (const qint64 instance : std::as_const(instances)) {
            if (visit(instance) != Step::next)
                return false;
        }
        return true;
    };
    QList<qint64> instances;
    for (const int hour : hours) {
        if (--work < 0)
            return false;
        if (m_frequency == Frequency::hourly) {
            const qint64 step = day * 24 + hour - floorDivide(m_start, 3600);
            if (step < 0 || step % m_interval != 0)
                continue;
            instances.clear();
            for (const int minute : m_minutes) {
                for (const int second : m_seconds) {
                    if (--work < 0)
                        return false;
                    instances.append(base + hour * 3600 + minute * 60 + second);
                }
            }
            if (!visitStep(instances))
                return false;
            continue;
        }
        const QList<int> &minutes = m_minutes.isEmpty() ? everyMinute : m_minutes;
        for (const int minute : minutes) {
            if (--work < 0)
                return false;
            const qint64 minuteStart = base + hour * 3600 + minute * 60;
            if (m_frequency == Frequency::minutely) {
                const qint64 step = minuteStart / 60 - floorDivide(m_start, 60);
                if (step < 0 || step % m_interval != 0)
                    continue;
                instances.clear();
                for (const int second : m_seconds)
                    instances.append(minuteStart + second);
                if (!visitStep(instances))
                    return false;
                continue;
            }
            const QList<int> &seconds = m_seconds.isEmpty() ? everyMinute : m_seconds;
            for (const int second : seconds) {
                if (--work < 0)
                    return false;
                const qint64 step = minuteStart + second - m_start;
                if (step < 0 || step % m_interval != 0)
                    continue;
                instances = {minuteStart + second};
                if (!visitStep(instances))
                    return false;
            }
        }
    }
    return true;
}

bool RecurrenceRule::isFixedStep() const
{
    return !m_explicitParts && m_frequency <= Frequency::weekly;
}

qint64 RecurrenceRule::stepSeconds() const
{
    switch (m_frequency) {
    case Frequency::secondly: return m_interval;
    case Frequency::minutely: return m_interval * 60;
    case Frequency::hourly: return m_interval * 3600;
    case Frequency::daily: return m_interval * secondsPerDay;
    case Frequency::weekly: return m_interval * 7 * secondsPerDay;
    default: return 0;
    }
}

RecurrenceRule::Outcome RecurrenceRule::expand(qint64 from, qint64 to, qint64 &work,
                                               const std::function<bool(qint64)> &found) const
{
    if (to <= from || to <= m_start || (m_until && *m_until < from))
        return Outcome::complete;
    if (isFixedStep())
        return expandFixedStep(from, to, work, found);
    if (m_frequency >= Frequency::daily)
        return expandByPeriods(from, to, work, found);
    return expandByDays(from, to, work, found);
}

RecurrenceRule::Outcome RecurrenceRule::expandFixedStep(qint64 from, qint64 to, qint64 &work,
                                                        const std::function<bool(qint64)> &found) const
{
    // The n-th instance is n steps after the start: the window is reached
    // by arithmetic, whatever the count or the distance.
    const qint64 step = stepSeconds();
    for (qint64 index = from <= m_start ? 0 : ceilDivide(from - m_start, step);; ++index) {
        if (m_count && index >= *m_count)
            return Outcome::complete;
        const qint64 instance = m_start + index * step;
        if (instance >= to || (m_until && instance > *m_until))
            return Outcome::complete;
        if (--work < 0)
            return Outcome::outOfWork;
        if (!found(instance))
            return Outcome::complete;
    }
}

RecurrenceRule::Outcome RecurrenceRule::expandByPeriods(qint64 from, qint64 to, qint64 &work,
                                                        const std::function<bool(qint64)> &found) const
{
    const qint64 startDay = floorDivide(m_start, secondsPerDay);
    const qint64 fromDay = std::max(startDay, floorDivide(from, secondsPerDay));
    const qint64 lastDay = std::min(floorDivide(to - 1, secondsPerDay), dayOf(QDate(lastYear, 12, 31)));
    if (lastDay < fromDay)
        return Outcome::complete;
    const qint64 firstPeriod = periodOf(startDay);
    const qint64 lastStep = floorDivide(periodOf(lastDay) - firstPeriod, m_interval);
    const qint64 firstStep = std::max<qint64>(0, ceilDivide(periodOf(fromDay) - firstPeriod, m_interval));
    qint64 counted = 0;
    bool stopped = false;
    auto visit = [&](qint64 instance) {
        if (instance < m_start)
            return Step::next;
        if ((m_until && instance > *m_until) || (m_count && ++counted > *m_count) || instance >= to) {
            stopped = true;
            return Step::stop;
        }
        if (instance >= from && !found(instance)) {
            stopped = true;
            return Step::stop;
        }
        return Step::next;
    };
    if (m_count) {
        // The instances before the window count too: each period before
        // it is counted without listing what it holds.
        auto count = [&](qint64 instance) {
            if (instance >= m_start)
                ++counted;
            return Step::next;
        };
        for (qint64 step = 0; step < firstStep; ++step) {
            const qint64 period = firstPeriod + step * m_interval;
            const bool counting = m_setPositions.isEmpty()
                ? visitPeriod(period, std::numeric_limits<qint64>::max(), work, &counted, count)
                : visitPeriod(period, 0, work, nullptr, count);
            if (!counting)
                return Outcome::outOfWork;
            if (counted >= *m_count)
                return Outcome::complete;
        }
    }
    for (qint64 step = firstStep; step <= lastStep; ++step) {
        if (!visitPeriod(firstPeriod + step * m_interval, fromDay, work, m_count ? &counted : nullptr, visit))
            return stopped ? Outcome::complete : Outcome::outOfWork;
    }
    return Outcome::complete;
}

RecurrenceRule::Outcome RecurrenceRule::expandByDays(qint64 from, qint64 to, qint64 &work,
                                                     const std::function<bool(qint64)> &found) const
{
    const qint64 startDay = floorDivide(m_start, secondsPerDay);
    qint64 counted = 0;
    bool stopped = false;
    auto visit = [&](qint64 instance) {
        if (instance < m_start)
            return Step::next;
        if ((m_until && instance > *m_until) || (m_count && ++counted > *m_count) || instance >= to) {
            stopped = true;
            return Step::stop;
        }
        if (instance >= from && !found(instance)) {
            stopped = true;
            return Step::stop;
        }
        return Step::next;
    };
    // Without a count the days before the window do not matter; with one
    // they are counted from the start.
    const qint64 firstDay = m_count ? startDay : std::max(startDay, floorDivide(from, secondsPerDay));
    const qint64 lastDay = floorDivide(to - 1, secondsPerDay);
    for (qint64 day = firstDay; day <= lastDay; ++day) {
        if (--work < 0)
            return Outcome::outOfWork;
        if (hasDayParts() && !dayMatches(day))
            continue;
        if (!visitShortDay(day, work, visit))
            return stopped ? Outcome::complete : Outcome::outOfWork;
    }
    return Outcome::complete;
}
