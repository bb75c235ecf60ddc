// A program that takes the termination signals as Amvo does. With "stall"
// its main thread never returns to the event loop once started, as when
// held up by work that does not end; with "stallAfterQuit" a signal quits
// the loop but the process never ends; with "quitThenStall" it quits by
// itself, as from its menu, and then never ends; with "crowdedAfterQuit" a
// signal quits the loop and the teardown then does a second of work beside
// two busy threads on its processor, as on a busy machine; otherwise a
// signal quits it.
#include "platform/linux/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A second of the main thread's own work while two threads keep its one
// processor busy: three seconds by the clock on a quiet machine.
void crowdedWork()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    ::sched_setaffinity(0, sizeof one, &one);
    std::atomic<bool> spinning{true};
    const auto spin = [&spinning] {
        while (spinning.load(std::memory_order_relaxed)) {
        }
    };
    std::thread first(spin);
    std::thread second(spin);
    const double start = threadSeconds();
    while (threadSeconds() - start < 1.0) {
    }
    spinning = false;
    first.join();
    second.join();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    {
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &application,
                         &QCoreApplication::quit);
        termination.armGrace();
        std::puts("ready");
        std::fflush(stdout);
        if (mode == "stall") {
            for (;;)
                ::pause();
        }
        if (mode == "quitThenStall")
            QTimer::singleShot(0, &application, &QCoreApplication::quit);
        QCoreApplication::exec();
        termination.armTeardownGrace();
    }
    // What a toolkit's teardown that waits on another client looks like.
    if (mode == "stallAfterQuit" || mode == "quitThenStall") {
        for (;;)
            ::pause();
    }
    if (mode == "crowdedAfterQuit")
        crowdedWork();
    if (mode == "slowAfterToolkit") {
        TerminationSignals::endGrace();
        ::sleep(TerminationSignals::graceSeconds + 1);
    }
    return 0;
}
