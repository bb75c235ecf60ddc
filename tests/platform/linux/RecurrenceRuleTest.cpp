#include "platform/linux/RecurrenceRule.h"
#include "platform/linux/WallClock.h"

#include <libical/ical.h>

#include <gmock/gmock.h>

namespace {

qint64 wallOf(const icaltimetype &time)
{
    return WallClock::wallSeconds(QDate(time.year, time.month, time.day), time.hour, time.minute, time.second);
}

QString text(qint64 wall)
{
    return WallClock::dayOf(wall).toString(Qt::ISODate) + u'T'
        + QTime::fromMSecsSinceStartOfDay(int((wall % 86400 + 86400) % 86400) * 1000).toString(Qt::ISODate);
}

// The instances libical's own iterator gives in [from, to), stepping from
// the start: right for ordinary rules, only slow for others. Nothing when
// it would take too long to get there.
std::optional<QStringList> byLibical(const char *rule, const char *start, qint64 from, qint64 to)
{
    icalrecur_iterator *iterator =
        icalrecur_iterator_new(icalrecurrencetype_from_string(rule), icaltime_from_string(start));
    QStringList instances;
    bool ended = false;
    for (int step = 0; step < 20000 && iterator; ++step) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        const qint64 wall = icaltime_is_null_time(next) ? to : wallOf(next);
        if (wall >= to) {
            ended = true;
            break;
        }
        if (wall >= from)
            instances.append(text(wall));
    }
    icalrecur_iterator_free(iterator);
    if (!ended)
        return std::nullopt;
    return instances;
}

QStringList byRule(const char *rule, const char *start, qint64 from, qint64 to, qint64 *spent = nullptr)
{
    const icalrecurrencetype parsed = icalrecurrencetype_from_string(rule);
    std::optional<qint64> until;
    if (!icaltime_is_null_time(parsed.until))
        until = parsed.until.is_date ? wallOf(parsed.until) + 86399 : wallOf(parsed.until);
    const std::optional<RecurrenceRule> recurrence =
        RecurrenceRule::from(parsed, wallOf(icaltime_from_string(start)), until);
    QStringList instances;
    if (!recurrence)
        return instances;
    qint64 work = 1'000'000;
    recurrence->expand(from, to, work, [&](qint64 wall) {
        instances.append(text(wall));
        return true;
    });
    if (spent)
        *spent = 1'000'000 - work;
    return instances;
}

// The dates of ordinary rules are libical's, wherever the window lies:
// the rule is started at the window, not stepped to it.
TEST(RecurrenceRuleTest, OrdinaryRulesGiveLibicalsDates)
{
    const char *rules[] = {
        "FREQ=DAILY", "FREQ=DAILY;INTERVAL=3", "FREQ=DAILY;BYHOUR=9,15;BYMINUTE=0,30", "FREQ=DAILY;BYDAY=MO,FR",
        "FREQ=DAILY;BYMONTHDAY=1,15", "FREQ=DAILY;COUNT=500", "FREQ=DAILY;UNTIL=20260305T000000",
        "FREQ=WEEKLY", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;COUNT=300",
        "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,TU;WKST=SU", "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU;WKST=MO",
        "FREQ=MONTHLY", "FREQ=MONTHLY;INTERVAL=5", "FREQ=MONTHLY;BYDAY=1TU", "FREQ=MONTHLY;BYMONTHDAY=-1",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR",
        "FREQ=MONTHLY;BYMONTHDAY=31", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", "FREQ=MONTHLY;COUNT=40;BYDAY=2WE",
        "FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=1,-1", "FREQ=YEARLY", "FREQ=YEARLY;INTERVAL=3",
        "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "FREQ=YEARLY;BYWEEKNO=10;BYDAY=MO", "FREQ=YEARLY;BYYEARDAY=100,-1",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "FREQ=YEARLY;BYDAY=20MO", "FREQ=YEARLY;BYMONTH=1,7;BYDAY=1MO,-1FR",
        "FREQ=YEARLY;COUNT=12;BYMONTH=3", "FREQ=HOURLY;BYHOUR=9", "FREQ=HOURLY;INTERVAL=7",
        "FREQ=HOURLY;INTERVAL=5;BYDAY=MO", "FREQ=HOURLY;BYMINUTE=0,20,40;BYDAY=TU", "FREQ=MINUTELY;INTERVAL=10",
        "FREQ=MINUTELY;INTERVAL=7;COUNT=100000", "FREQ=MINUTELY;BYHOUR=9;BYMINUTE=0,30",
        "FREQ=MINUTELY;BYHOUR=8,9;BYMINUTE=5,50", "FREQ=SECONDLY;BYHOUR=10;BYMINUTE=0;BYSECOND=0,30",
    };
    const char *starts[] = {"20250303T090000", "20240229T083000", "20260227T235959"};
    const qint64 windows[][2] = {
        {WallClock::wallSeconds(QDate(2026, 3, 1)), WallClock::wallSeconds(QDate(2026, 3, 9))},
        {WallClock::wallSeconds(QDate(2026, 2, 27), 13), WallClock::wallSeconds(QDate(2026, 3, 31), 11)},
    };
    int compared = 0;
    for (const char *rule : rules) {
        for (const char *start : starts) {
            for (const auto &window : windows) {
                const std::optional<QStringList> expected = byLibical(rule, start, window[0], window[1]);
                if (!expected)
                    continue;
                ++compared;
                EXPECT_EQ(byRule(rule, start, window[0], window[1]), *expected)
                    << rule << " from " << start << " in " << text(window[0]).toStdString();
            }
        }
    }
    EXPECT_GT(compared, 150);
}

// Where libical's iterator strays from RFC 5545, the RFC holds.
TEST(RecurrenceRuleTest, WhereLibicalStraysTheRfcHolds)
{
    struct Case
    {
        const char *rule;
        const char *start;
        QDate from;
        QDate to;
        QStringList expected;
    } cases[] = {
        // A negative month day counts from the month's end for a daily rule too.
        {"FREQ=DAILY;BYMONTHDAY=-1", "20260201T090000", {2026, 2, 1}, {2026, 4, 1},
         {u"2026-02-28T09:00:00"_qs, u"2026-03-31T09:00:00"_qs}},
        // Positions pick from each week's set.
        {"FREQ=WEEKLY;BYDAY=MO,WE;BYSETPOS=-1", "20260302T090000", {2026, 3, 2}, {2026, 3, 16},
         {u"2026-03-04T09:00:00"_qs, u"2026-03-11T09:00:00"_qs}},
        // Steps keep their phase through the hours a BYHOUR leaves out.
        {"FREQ=MINUTELY;INTERVAL=45;BYHOUR=8", "20260302T090000", {2026, 3, 3}, {2026, 3, 4},
         {u"2026-03-03T08:15:00"_qs}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(byRule(c.rule, c.start, WallClock::wallSeconds(c.from), WallClock::wallSeconds(c.to)), c.expected)
            << c.rule;
}

// What libical's iterator would take seconds to hours for costs a bounded
// amount of work here: rules whose next date is centuries away or never
// comes, and rules started long before the window.
TEST(RecurrenceRuleTest, WorkIsBoundedWhateverTheRule)
{
    const qint64 from = WallClock::wallSeconds(QDate(2026, 3, 2));
    const qint64 to = WallClock::wallSeconds(QDate(2026, 3, 3));
    struct Case
    {
        const char *rule;
        const char *start;
        qint64 instances;
        qint64 mostWork;
    } cases[] = {
        {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", "20260301T000000", 0, 20'000},
        {"FREQ=MINUTELY;BYMONTH=2", "20260301T000000", 0, 20'000},
        {"FREQ=MONTHLY;BYDAY=6MO", "20260301T000000", 0, 100},
        {"FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30", "20260301T000000", 0, 100},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "20260301T000000", 0, 1000},
        {"FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;COUNT=5", "20260301T000000", 0, 100},
        // Started in 1970: the window is reached by arithmetic.
        {"FREQ=SECONDLY", "19700101T000000", 86400, 86400 + 10},
        {"FREQ=DAILY;COUNT=6000", "20100101T090000", 1, 10},
        {"FREQ=MINUTELY;COUNT=1000000", "20260301T000000", 1440, 1440 + 10},
        {"FREQ=WEEKLY;BYDAY=MO,TH;COUNT=3000", "20100101T090000", 1, 20'000},
    };
    for (const Case &c : cases) {
        qint64 spent = 0;
        EXPECT_EQ(byRule(c.rule, c.start, from, to, &spent).size(), c.instances) << c.rule;
        EXPECT_LE(spent, c.mostWork) << c.rule;
    }
}

} // namespace
