#pragma once

#include "ScheduledWork.h"

#include <QDateTime>

#include <chrono>
#include <functional>

// Time and deferred work on the main thread. Every delay and every periodic
// timer of the application goes through this port, so that tests can move
// time forward exactly instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;

    // The wall-clock time, in UTC.
    virtual QDateTime now() const = 0;

    // Runs work once, delay from now, on the main thread.
    virtual ScheduledWork after(std::chrono::milliseconds delay, std::function<void()> work) = 0;

    // Runs work every interval, starting one interval from now.
    virtual ScheduledWork every(std::chrono::milliseconds interval, std::function<void()> work) = 0;

    // A date before any real one, for "never happened yet" stamps.
    static QDateTime distantPast();
};

// Seconds from a to b, with the millisecond precision dates carry.
inline double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}
