#pragma once

#include <QDate>
#include <QTimeZone>

#include <array>

typedef struct _icaltimezone icaltimezone;

// How the wall-clock times of a calendar value map to moments: as UTC, in a
// time zone the system knows, in a zone only the file defines, or floating
// (read in the system's own zone).
//
// Wall-clock times are counted in "wall seconds": the fields of a date and
// a time of day counted from 1970-01-01 00:00 as if they were UTC, so that a
// day is always 86,400 of them and repetition steps like a clock on the
// wall, whatever the zone's offset does meanwhile.
//
// Not thread-safe: one clock belongs to one read. A clock of a zone from the
// file is used under the lock that guards libical.
class WallClock
{
public:
    static WallClock utc();
    static WallClock zoned(const QTimeZone &zone);
    static WallClock fromFile(icaltimezone *zone);
    static WallClock floating();

    bool isUtc() const { return m_kind == Kind::utc; }

    // The moment (seconds since the epoch) a wall-clock time names. A time
    // that occurs twice, when the clocks go back, is the first of the two;
    // one that does not occur, when they go forward, is read with the
    // offset from before the change, so it lands that much later.
    qint64 moment(qint64 wall) const;
    // The wall-clock time of a moment.
    qint64 wall(qint64 moment) const;
    // The wall-clock times that moments from `from` to `to` can have: from
    // the lowest to the highest (they differ from the moments' own span by
    // the changes of the clocks between them).
    std::pair<qint64, qint64> wallRange(qint64 from, qint64 to) const;

    static qint64 wallSeconds(const QDate &day, int hour = 0, int minute = 0, int second = 0);
    static qint64 dayNumber(const QDate &day);
    static QDate dayOf(qint64 wall);

private:
    enum class Kind { utc, zoned, fromFile };
    // The zone's offset from UTC in seconds at a moment.
    int offsetAt(qint64 moment) const;

    Kind m_kind = Kind::utc;
    QTimeZone m_zone;
    icaltimezone *m_fileZone = nullptr;

    // Stretches of time with one offset, as last looked up: most lookups of
    // one read fall in the same one or two.
    struct Stretch
    {
        qint64 begin = 1;
        qint64 end = 0; // exclusive; empty until filled
        int offset = 0;
    };
    mutable std::array<Stretch, 2> m_stretches;
    mutable int m_nextStretch = 0;
};
