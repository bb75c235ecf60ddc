#pragma once

#include <QtGlobal>

// What reading one calendar file may spend, so that no file (however many
// events repeat in it, however often, since whenever) can make a read cost
// more than a fraction of a second or hold more than a few megabytes of
// occurrences. What does not fit is left out, and the read says so. The
// work of expanding rules is shared by every file of a read.
//
// So that a flood of occurrences of one event cannot crowd out every other
// event of the file, each event's first few occurrences come from a
// reserve of their own; the rest share one budget. Across files the read
// keeps the occurrences nearest its start (VdirEventStore), so a folder of
// many files crowds out nothing that is about to happen.
struct CalendarReadBudget
{
    // Occurrences of a file beyond each event's first few: far more than a
    // week of any real calendar (an event every five minutes for a week is
    // 2,016).
    static constexpr qint64 occurrencesPerRead = 5000;
    // The first occurrences of each event that come from the reserve (a
    // day of a week, twice over), and the reserve per file.
    static constexpr qint64 firstOccurrencesKept = 14;
    static constexpr qint64 reservePerRead = 10000;
    // The most occurrences one file, and one read of every file, hands on.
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
    // Some occurrences of repeating events were left out: a rule gave more
    // than it may, or the work ran out.
    bool leftOut = false;
    // Occurrences were left out because the file had more than it may hand
    // on.
    bool tooMany = false;
};
