#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <functional>

// What every fuzz target shares: one application object for the whole run
// (Qt's networking and timers need it) and a way to wait for an answer that
// arrives through the event loop.
namespace FuzzSupport {

inline QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "amvo-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *instance = [] {
        // Nothing of the user's may be read or changed by a fuzz run.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return *instance;
}

// Runs the event loop until done() holds; a target whose answer never comes
// is a fault of its own, so it stops the run instead of hanging it.
inline void waitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!done()) {
        if (!deadline.isActive())
            std::abort();
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

} // namespace FuzzSupport
