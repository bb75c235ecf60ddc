// A program that takes the termination signals as Amvo does. With "stall"
// its main thread never returns to the event loop once started, as when
// held up by work that does not end; with "stallAfterQuit" a signal quits
// the loop but the process never ends; with "quitThenStall" it quits by
// itself, as from its menu, and then never ends; otherwise a signal quits
// it.
#include "platform/linux/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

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
    if (mode == "slowAfterToolkit") {
        TerminationSignals::endGrace();
        ::sleep(TerminationSignals::graceSeconds + 1);
    }
    return 0;
}
