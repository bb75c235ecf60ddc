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
// Without a session bus named, D-Bus starts one through a helper it forks,
// and the forked helper runs on in the child: a fork while another thread
// holds a lock can leave the helper waiting for it for ever. Then the
// connections open at once, on the calling thread, before the process has
// any other thread (made first in main, nothing has started one yet).
class BusConnectionWarmUp
{
public:
    BusConnectionWarmUp();
    ~BusConnectionWarmUp();
    BusConnectionWarmUp(const BusConnectionWarmUp &) = delete;
    BusConnectionWarmUp &operator=(const BusConnectionWarmUp &) = delete;

    // Returns once both connections are open (or have failed).
    void finish();

private:
    std::thread m_worker;
};
