#pragma once

#include <QByteArray>

// What a finished child process left behind.
struct ProcessResult
{
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray standardOutput;

    bool succeeded() const { return started && !timedOut && exitCode == 0; }
};
