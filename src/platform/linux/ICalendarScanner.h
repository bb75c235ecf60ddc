#pragma once

#include <QByteArray>
#include <QList>

#include <type_traits>
#include <utility>

// The events and to-dos of an iCalendar file, found by their BEGIN and END
// lines without parsing them, so that a file is parsed one component at a
// time (a large export then costs little more than its own bytes) and
// libical only ever sees components whose BEGIN and END lines pair up.
//
// For each component the few properties that group and choose components
// (UID, RECURRENCE-ID, SEQUENCE, DTSTAMP) are read from the text here.
class ICalendarScanner
{
public:
    // Components are never nested deeper than this (a calendar, an event,
    // an alarm in it: three). A BEGIN line deeper down is a malformed line,
    // so that no file can make the scan hold more than a few open
    // components or libical read a tree of them.
    static constexpr qsizetype maximumNesting = 16;
    // libical takes a few hundred bytes for each line it is given, far more
    // than the line itself, so what it is handed of a component is bounded
    // by kind, never by where a line stands: each property the reader uses
    // once (times, title, place, notes, status, flag...) is kept wherever
    // it stands, the first of it; of the properties that repeat, the first
    // so many are kept: far more than any real component has.
    static constexpr qsizetype maximumAttendees = 1024;
    // EXDATE and RDATE lines, each kind on its own, the same line once.
    static constexpr qsizetype maximumDateLines = 20000;
    static constexpr qsizetype maximumRules = 64;
    // Any other property of the component itself.
    static constexpr qsizetype maximumOtherLines = 256;
    // The components inside it (an event's alarms, a zone's STANDARD and
    // DAYLIGHT parts; a zone as libical writes it has at most some sixty),
    // and the lines of each.
    static constexpr qsizetype maximumParts = 512;
    static constexpr qsizetype maximumPartLines = 64;
    // Zones of one calendar block with TZIDs of their own (there are some
    // six hundred zones in the world); a second zone of one TZID is not read.
    static constexpr qsizetype maximumZones = 4096;

    // A large export holds hundreds of thousands of components: each is a
    // few numbers, its values read through the scanner.
    struct Component
    {
        enum class Kind : quint8 { event, toDo };
        Kind kind = Kind::event;
        bool thisAndFuture = false;
        // The calendar block (VCALENDAR) it stands in.
        int calendar = 0;
        // The bytes from its BEGIN line to the end of its END line (a file
        // is scanned only when its positions fit in four bytes).
        quint32 begin = 0;
        quint32 end = 0;
        int sequence = 0;
        // Its ATTENDEE lines, the ones past those kept included.
        qint32 attendees = 0;
        // Indices in the scanner's lists of its recurrence identifier and of
        // how its text differs from its bytes; -1 for none. Edits below -1
        // are those a misspelt END line leaves: see text().
        qint32 occurrence = -1;
        qint32 edits = -1;
        // Where its UID and DTSTAMP values stand: in the file from its
        // begin, or in the scanner's own texts when their line is folded.
        struct Text
        {
            quint32 at = 0;
            qint32 size = 0;
            bool own = false;
        };
        Text uid;
        Text stamp;

        bool isOccurrence() const { return occurrence >= 0; }
    };

    explicit ICalendarScanner(const QByteArray &file);

    const QList<Component> &components() const { return m_components; }
    // Malformed lines: END lines that close nothing and BEGIN lines nested
    // too deep, left out of what is read. A component whose END is missing
    // or misspelt ends where the next one begins. (Lines left out by the
    // bounds above are not malformed, and not counted.)
    qsizetype skippedLines() const { return m_skippedLines; }
    // The component as text that stands alone: its bytes without the lines
    // left out, with the END lines the file lacks added where they belong.
    QByteArray text(const Component &component) const;
    // Whether that text is the file's own bytes.
    bool isAsWritten(const Component &component) const { return component.edits == -1; }
    // Whether its bytes are a component as they stand: nothing malformed
    // in it and nothing the file lacks, whatever the bounds left out.
    bool isWellFormed(const Component &component) const;
    // A VCALENDAR with the few of the block's own properties that say how
    // to read it (the first of each), without its zones, events and to-dos:
    // the frame a component is read in.
    QByteArray calendarText(int calendar) const;
    // The block's zone of that TZID as text that stands alone (the first
    // of that TZID); empty when the block has none.
    QByteArray zoneText(int calendar, QByteArrayView tzid) const;

    // Its UID and DTSTAMP values, as views of the scanner's bytes (not
    // terminated): valid while the scanner lives.
    QByteArray uid(const Component &component) const { return textOf(component, component.uid); }
    QByteArray stamp(const Component &component) const { return textOf(component, component.stamp); }
    // The RECURRENCE-ID value with its TZID, for telling moved occurrences
    // apart; empty for a component that is not one.
    QByteArray recurrenceId(const Component &component) const;

    // Whether of two components with one UID (and one RECURRENCE-ID) the
    // first is the one to keep: the higher SEQUENCE, then the later
    // DTSTAMP, then the later in the file.
    bool supersedes(const Component &candidate, const Component &kept) const;

private:
    void scan();
    QByteArray textOf(const Component &component, const Component::Text &text) const;
    // A text of the part of the file that starts at begin.
    QByteArray textAt(qsizetype begin, const Component::Text &text) const;
    // The bytes from begin to end as edited: see Edits.
    QByteArray editedText(qsizetype begin, qsizetype end, qint32 edits) const;

    // Shared with the caller's, and never written to: a write would copy
    // the whole file.
    const QByteArray m_file;
    QList<Component> m_components;
    QList<QByteArray> m_recurrenceIds;
    // Where a component's text differs from its bytes. A malformed file may
    // leave out millions of lines in as many components, so each line costs
    // four bytes (where it starts, from the component's begin: its end is
    // found again) and each component sixteen. What the file left open is
    // closed once, at the component's end or just before its END line.
    struct Edits
    {
        quint32 firstLeftOut = 0; // in m_leftOut
        quint32 leftOut : 31 = 0;
        quint32 malformed : 1 = 0; // some of the lines left out are
        quint32 closedAt = 0;     // from the component's begin
        qint32 closing = -1;      // in m_closings
    };
    QList<Edits> m_edits;
    // What the file left open, each once: a damaged export closes the same
    // few kinds in every component.
    QList<QByteArray> m_closings;
    QList<quint32> m_leftOut;
    QByteArray m_texts; // values of folded lines, one after the other
    qsizetype m_skippedLines = 0;
    // What the frames are made of, in the file's order: the properties of
    // the blocks kept, and their zones, which may have edits as components
    // do, each with where its TZID stands. Both are bounded per block,
    // whatever the file holds.
    struct Part
    {
        int calendar = 0;
        quint32 begin = 0;
        quint32 end = 0;
        qint32 edits = -1;
    };
    struct Zone
    {
        Part part;
        Component::Text tzid;
    };
    QList<Part> m_properties;
    QList<Zone> m_zones;
};

static_assert(std::is_trivially_copyable_v<ICalendarScanner::Component>);
