#pragma once

#include "platform/EventStoreEvent.h"
#include "platform/EventStoreReminder.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>

#include <optional>

// What was read from each calendar file, kept while the file stays as it
// was, so that an unchanged file is not read and parsed again. A file is
// the same while its inode, size, and modification and change times (to
// the nanosecond) are. Thread-safe: the events and the reminders are read
// on threads of their own.
class CalendarFileCache
{
public:
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0;

        friend bool operator==(const Identity &, const Identity &) = default;
    };
    // The identity of the regular file at a path (a link is followed);
    // nothing for anything else.
    static std::optional<Identity> identityOf(const QString &path);

    // The occurrences of one read of a window.
    struct Events
    {
        qint64 from = 0; // the window, in seconds since the epoch
        qint64 to = 0;
        QList<EventStoreEvent> events;
        qint64 lastEnd = 0; // see ICalendar::Occurrences
        // Occurrences of repeating events, or beyond the most one file
        // hands on, were left out.
        bool leftOut = false;
        bool tooMany = false;
        qint64 skippedLines = 0;
    };
    std::optional<Events> events(const QString &path, const Identity &identity) const;
    void setEvents(const QString &path, const Identity &identity, Events events);
    // The occurrences the file's last read found, whatever it has become
    // since: what stands for it while it is read again.
    std::optional<Events> lastEvents(const QString &path) const;

    // Every to-do of the file, completed ones included.
    std::optional<QList<EventStoreReminder>> reminders(const QString &path, const Identity &identity) const;
    void setReminders(const QString &path, const Identity &identity, QList<EventStoreReminder> reminders);

    // Forgets the files that are not among these (files gone or renamed).
    void keepOnly(const QList<QString> &paths);
    // Every file is read again, but what each last read found still stands
    // for it meanwhile (after the system wakes, a large file's events stay
    // shown while it is read).
    void forgetAnswers();
    void clear();

private:
    struct Entry
    {
        Identity identity;
        std::optional<Events> events;
        std::optional<QList<EventStoreReminder>> reminders;
        std::optional<Events> lastEvents;
    };
    Entry &entryFor(const QString &path, const Identity &identity);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};
