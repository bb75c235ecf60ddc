#pragma once

#include "Slowdown.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

// Runs the event loop until the condition holds, so that answers from a
// worker thread or a bus arrive. Gives up after a generous limit instead of
// hanging (the limit of a quiet machine, stretched by how busy this one
// is); a test then fails on its own check.
inline bool waitFor(const std::function<bool()> &condition, int limitMilliseconds = 10000)
{
    QDeadlineTimer deadline(scaledMs(limitMilliseconds));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}
