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
    // Where the text differs from the file's bytes, in order: END lines
    // the file lacks are added where they belong, END lines without a
    // BEGIN are left out.
    struct Edit
    {
        qsizetype at = 0;
        qsizetype removed = 0;
        QByteArray added;
    };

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
        // its edits; -1 for none.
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
    // END lines that close nothing: left out of what is read. A component
    // whose END is missing or misspelt ends where the next one begins.
    qsizetype skippedLines() const { return m_skippedLines; }
    // The component as text that stands alone.
    QByteArray text(const Component &component) const;
    // A VCALENDAR with the block's own properties and time zones, without
    // its events and to-dos: the frame a component is read in.
    QByteArray calendarText(int calendar) const;

    // Its UID and DTSTAMP values, as views of the scanner's bytes (not
    // terminated): valid while the scanner lives.
    QByteArray uid(const Component &component) const { return textOf(component, component.uid); }
    QByteArray stamp(const Component &component) const { return textOf(component, component.stamp); }
    // The RECURRENCE-ID value with its TZID, for telling moved occurrences
    // apart; empty for a component that is not one.
    QByteArray recurrenceId(const Component &component) const;
    const QList<Edit> &edits(const Component &component) const;

    // Whether of two components with one UID (and one RECURRENCE-ID) the
    // first is the one to keep: the higher SEQUENCE, then the later
    // DTSTAMP, then the later in the file.
    bool supersedes(const Component &candidate, const Component &kept) const;

private:
    void scan();
    QByteArray textOf(const Component &component, const Component::Text &text) const;

    // Shared with the caller's, and never written to: a write would copy
    // the whole file.
    const QByteArray m_file;
    QList<Component> m_components;
    QList<QByteArray> m_recurrenceIds;
    QList<QList<Edit>> m_edits;
    QByteArray m_texts; // values of folded lines, one after the other
    qsizetype m_skippedLines = 0;
    // Per calendar block, the byte ranges of its properties and zones.
    QList<QList<std::pair<qsizetype, qsizetype>>> m_calendars;
};

// Moved as bytes when a list of them grows, as the components are.
Q_DECLARE_TYPEINFO(ICalendarScanner::Edit, Q_RELOCATABLE_TYPE);
static_assert(std::is_trivially_copyable_v<ICalendarScanner::Component>);
