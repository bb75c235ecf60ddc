#pragma once

#include <thread>

// The first connection to a message bus costs the toolkit's bus thread,
// an authentication and the bus's answer to Hello: milliseconds the
// interface thread would otherwise wait for before its first window. The
// warm-up opens the session and system bus connections on a worker from the
// start of the process, while the toolkit connects to the display; the
// platform's first use of a bus then finds the connection made, or waits
// for the rest of it on the toolkit's own lock.
//
// Only when a session bus is named: without one, D-Bus forks a helper to
// start it, and start-up keeps forks away from other threads.
class BusConnectionWarmUp
{
public:
    BusConnectionWarmUp();
    ~BusConnectionWarmUp();
    BusConnectionWarmUp(const BusConnectionWarmUp &) = delete;
    BusConnectionWarmUp &operator=(const BusConnectionWarmUp &) = delete;

    // Whether a worker was started for a named session bus.
    bool isWarmingUp() const { return m_worker.joinable(); }
    // Returns once both connections are open (or have failed).
    void finish();

private:
    std::thread m_worker;
};
