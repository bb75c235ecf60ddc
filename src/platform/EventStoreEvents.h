#pragma once

#include "EventStoreEvent.h"

#include <QList>
#include <QStringList>

// What one read of the events found, and what it had to leave out.
struct EventStoreEvents
{
    QList<EventStoreEvent> events;
    // Some occurrences of repeating events were left out: their rules ask
    // for more than one read spends on them.
    bool incomplete = false;
    // More occurrences fall in the range than one read hands on
    // (mostEvents): those furthest from its start were left out.
    bool tooMany = false;
    qint64 mostEvents = 0;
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
