#pragma once

#include <QtGlobal>

// What one read of the calendars may still spend, shared by every file and
// every rule it reads, so that no file (however many events repeat in it,
// however often, since whenever) can make a read cost more than a fraction
// of a second or hold more than a few megabytes of occurrences. What does
// not fit is left out, and the read says so.
//
// So that a flood of occurrences in one calendar cannot crowd out every
// other event, each event's first few occurrences come from a reserve of
// their own; the rest share one budget.
struct CalendarReadBudget
{
    // Occurrences handed on per read beyond each event's first few: far
    // more than a week of any real calendar (an event every five minutes
    // for a week is 2,016).
    static constexpr qint64 occurrencesPerRead = 5000;
    // The first occurrences of each event that come from the reserve (a
    // day of a week, twice over), and the reserve per read.
    static constexpr qint64 firstOccurrencesKept = 14;
    static constexpr qint64 reservePerRead = 10000;
    // The most occurrences one read ever hands on.
    static constexpr qint64 mostOccurrences = occurrencesPerRead + reservePerRead;
    // Occurrences of one repetition rule inside the window.
    static constexpr qint64 occurrencesPerRule = 2016;
    // Dates and times looked at while expanding repetition rules, per read
    // and per rule (a rule that must be counted from a start long ago, such
    // as a daily one with a count, takes about one unit per day).
    static constexpr qint64 workPerRead = 3'000'000;
    static constexpr qint64 workPerRule = 250'000;

    qint64 occurrences = occurrencesPerRead;
    qint64 reserve = reservePerRead;
    qint64 work = workPerRead;
    // Some occurrences were left out for want of budget.
    bool leftOut = false;
};
