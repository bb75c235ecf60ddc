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
    // than the line itself: an event, a to-do or a zone hands it at most
    // this many lines (a meeting of a thousand guests, a zone's whole
    // history, fit well), and the zones of one calendar block as many in
    // all. The lines after are malformed lines.
    static constexpr qsizetype maximumLines = 4096;

    // A large export holds hundreds of thousands of components: each is a
    // few numbers, its values read through the scanner.
    struct Component
    {
        enum class Kind : quint8 { event, toDo };
        Kind kind = Kind::event;
        bool thisAndFuture = false;
        // The calendar block (VCALENDAR) it stands in.
        int calendar = 0;
        // The bytes from its BEGIN line to the end of its END line.
        qsizetype begin = 0;
        qsizetype end = 0;
        int sequence = 0;
        // Indices in the scanner's lists of its recurrence identifier and of
        // how its text differs from its bytes; -1 for none.
        qint32 occurrence = -1;
        qint32 edits = -1;
        // Where its UID and DTSTAMP values stand: in the file from its
        // begin, or in the scanner's own texts when their line is folded.
        struct Text
        {
            qsizetype at = 0;
            qint32 size = 0;
            bool own = false;
        };
        Text uid;
        Text stamp;

        bool isOccurrence() const { return occurrence >= 0; }
    };

    explicit ICalendarScanner(const QByteArray &file);

    const QList<Component> &components() const { return m_components; }
    // END lines that close nothing, BEGIN lines nested too deep and lines
    // past the most a component or a block's zones may have: left out of
    // what is read. A component whose END is missing or misspelt
    // ends where the next one begins.
    qsizetype skippedLines() const { return m_skippedLines; }
    // The component as text that stands alone: its bytes without the lines
    // left out, with the END lines the file lacks added where they belong.
    QByteArray text(const Component &component) const;
    // Whether that text is the file's own bytes.
    bool isAsWritten(const Component &component) const { return component.edits < 0; }
    // A VCALENDAR with the block's time zones and the few of its own
    // properties that say how to read it (the first of each), without its
    // events and to-dos: the frame a component is read in.
    QByteArray calendarText(int calendar) const;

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
        quint32 leftOut = 0;
        quint32 closedAt = 0; // from the component's begin
        qint32 closing = -1;  // in m_closings
    };
    QList<Edits> m_edits;
    QList<QByteArray> m_closings;
    QList<quint32> m_leftOut;
    QByteArray m_texts; // values of folded lines, one after the other
    qsizetype m_skippedLines = 0;
    // What the frames are made of, in the file's order: the properties of
    // the blocks kept, and their zones, which may have edits as components
    // do. Both are bounded per block, whatever the file holds.
    struct Part
    {
        int calendar = 0;
        quint32 begin = 0;
        quint32 end = 0;
        qint32 edits = -1;
    };
    QList<Part> m_properties;
    QList<Part> m_zones;
};

static_assert(std::is_trivially_copyable_v<ICalendarScanner::Component>);
