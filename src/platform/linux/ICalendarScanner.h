#pragma once

#include <QByteArray>
#include <QList>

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
    struct Component
    {
        enum class Kind { event, toDo };
        Kind kind = Kind::event;
        // The bytes from its BEGIN line to the end of its END line.
        qsizetype begin = 0;
        qsizetype end = 0;
        // The calendar block (VCALENDAR) it stands in.
        int calendar = 0;
        // Where the text differs from the file's bytes, in order: END lines
        // the file lacks are added where they belong, END lines without a
        // BEGIN are left out.
        struct Edit
        {
            qsizetype at = 0;
            qsizetype removed = 0;
            QByteArray added;
        };
        QList<Edit> edits;

        // The UID and DTSTAMP values stand in the file's own bytes where
        // they can (QByteArray::fromRawData): not terminated.
        QByteArray uid;
        // The value with its TZID, for telling moved occurrences apart;
        // empty for a component that is not one.
        QByteArray recurrenceId;
        bool thisAndFuture = false;
        int sequence = 0;
        QByteArray stamp;

        bool isOccurrence() const { return !recurrenceId.isEmpty(); }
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

    // Whether of two components with one UID (and one RECURRENCE-ID) the
    // first is the one to keep: the higher SEQUENCE, then the later
    // DTSTAMP, then the later in the file.
    static bool supersedes(const Component &candidate, const Component &kept);

private:
    void scan();

    // Shared with the caller's, and never written to: a write would copy
    // the whole file.
    const QByteArray m_file;
    QList<Component> m_components;
    qsizetype m_skippedLines = 0;
    // Per calendar block, the byte ranges of its properties and zones.
    QList<QList<std::pair<qsizetype, qsizetype>>> m_calendars;
};

// Moved as bytes when a list of hundreds of thousands of them grows.
Q_DECLARE_TYPEINFO(ICalendarScanner::Component::Edit, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ICalendarScanner::Component, Q_RELOCATABLE_TYPE);
