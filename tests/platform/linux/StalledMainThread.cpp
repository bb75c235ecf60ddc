// A program that takes the termination signals as Amvo does. With "stall"
// its main thread never returns to the event loop once started, as when
// held up by work that does not end; otherwise a signal quits it.
#include "platform/linux/TerminationSignals.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &application, &QCoreApplication::quit);
    termination.armGrace();
    const bool stall = argc > 1 && std::strcmp(argv[1], "stall") == 0;
    std::puts("ready");
    std::fflush(stdout);
    if (stall) {
        for (;;)
            ::pause();
    }
    return QCoreApplication::exec();
}
