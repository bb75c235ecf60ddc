#pragma once

#include <QList>

#include <bitset>
#include <functional>
#include <optional>

struct icalrecurrencetype;

// One repetition rule (RRULE) of an event, expanded in wall seconds (see
// WallClock) from the event's start.
//
// libical parses the rule; the expansion is done here because libical's
// own iterator has no bound on the work of one step (a rule whose next
// match lies centuries ahead, or never comes, keeps it busy for seconds
// to hours) and steps times of a zone in absolute time. Here every date
// and time looked at is paid for from a budget, a rule is started at the
// window instead of at its first occurrence wherever its instances can be
// counted without being listed, and the sets of dates follow the rule's
// BY parts as RFC 5545 defines them.
class RecurrenceRule
{
public:
    enum class Frequency { secondly, minutely, hourly, daily, weekly, monthly, yearly };

    // A rule of an event that starts at `start`; `until` is the last
    // moment allowed, already in the start's wall-clock time. Nothing for
    // a rule that does not repeat.
    static std::optional<RecurrenceRule> from(const icalrecurrencetype &rule, qint64 start,
                                              std::optional<qint64> until);

    enum class Outcome {
        complete, // every instance in the window was given (or found() stopped the expansion)
        outOfWork // the budget ran out first
    };
    // Calls found() with each instance that starts in [from, to), in order,
    // until it returns false. Each date or time looked at costs one unit of
    // work; the expansion stops when work reaches zero.
    Outcome expand(qint64 from, qint64 to, qint64 &work, const std::function<bool(qint64)> &found) const;

    Frequency frequency() const { return m_frequency; }

private:
    RecurrenceRule() = default;

    struct Position
    {
        int weekday; // 0 Monday .. 6 Sunday
        int ordinal; // 1 first, -1 last
    };

    bool dayMatches(qint64 day) const;
    // The start of the period of a frequency of a day or longer that holds
    // a day, as a number of such periods, and the period's first day and
    // the day after it.
    qint64 periodOf(qint64 day) const;
    std::pair<qint64, qint64> daysOf(qint64 period) const;
    // The times of day of the rules of a day or longer, in order.
    qint64 timeCount() const;
    qint64 timeAt(qint64 index) const;
    // The instances of one period: ordered, with positions applied.
    // Days before listFrom are not listed: they are added to *counted when
    // counted is given, else left out. Positions need the whole period, so
    // a rule with them lists it all.
    template <typename Visit>
    bool visitPeriod(qint64 period, qint64 listFrom, qint64 &work, qint64 *counted, const Visit &visit) const;
    // How many instances a matching day of a rule of a day or longer holds
    // from the start on.
    qint64 instancesOn(qint64 day, qint64 &work) const;
    // The instances of one day of a rule shorter than a day.
    template <typename Visit>
    bool visitShortDay(qint64 day, qint64 &work, const Visit &visit) const;
    bool hasDayParts() const;
    bool isFixedStep() const;
    qint64 stepSeconds() const;

    Outcome expandFixedStep(qint64 from, qint64 to, qint64 &work, const std::function<bool(qint64)> &found) const;
    Outcome expandByPeriods(qint64 from, qint64 to, qint64 &work, const std::function<bool(qint64)> &found) const;
    Outcome expandByDays(qint64 from, qint64 to, qint64 &work, const std::function<bool(qint64)> &found) const;

    Frequency m_frequency = Frequency::daily;
    qint64 m_interval = 1;
    qint64 m_start = 0;
    std::optional<qint64> m_until;
    std::optional<qint64> m_count;
    int m_weekStart = 0;

    std::bitset<13> m_months;
    std::bitset<32> m_monthDays;
    std::bitset<32> m_monthDaysFromEnd;
    std::bitset<367> m_yearDays;
    std::bitset<367> m_yearDaysFromEnd;
    std::bitset<54> m_weekNumbers;
    std::bitset<54> m_weekNumbersFromEnd;
    std::bitset<7> m_weekdays;
    QList<Position> m_positions;
    bool m_anyMonthDay = false;
    bool m_anyYearDay = false;
    bool m_anyWeekNumber = false;
    bool m_anyWeekday = false;
    // Whether an ordinal weekday counts within its month (else its year).
    bool m_ordinalsInMonth = false;

    // In order; empty means any (for the units a rule steps through).
    QList<int> m_hours;
    QList<int> m_minutes;
    QList<int> m_seconds;
    QList<int> m_setPositions;
    bool m_explicitParts = false;
};
