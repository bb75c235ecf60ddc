#pragma once

#include "EventStoreEvent.h"

#include <QList>
#include <QStringList>

// What one read of the events found, and what it had to leave out.
struct EventStoreEvents
{
    QList<EventStoreEvent> events;
    // Some occurrences were left out: more than one read takes.
    bool incomplete = false;
    // Calendar files that were not read for their size, by name, and the
    // size in bytes above which a file is not read.
    QStringList tooLargeFiles;
    qint64 maximumFileSize = 0;
    // Malformed lines of calendar files that were passed over, the rest of
    // each file read on.
    qint64 skippedLines = 0;
    // The files read so far, while a large one is still being read: another
    // answer follows with every file.
    bool partial = false;

    friend bool operator==(const EventStoreEvents &, const EventStoreEvents &) = default;
};
