#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
// The first termination signal, once one arrived.
volatile sig_atomic_t firstSignal = 0;
volatile sig_atomic_t graceArmed = 0;
// The alarm that ends the process is set; nothing sets it again.
volatile sig_atomic_t graceRunning = 0;

// Called from the signal handler too: async-signal-safe calls only.
void startGrace()
{
    if (graceRunning)
        return;
    graceRunning = 1;
    ::alarm(TerminationSignals::graceSeconds);
}

void forwardSignal(int signalNumber)
{
    // Only async-signal-safe calls here. The grace starts with the first
    // signal; repeats do not extend it.
    if (firstSignal == 0) {
        firstSignal = signalNumber;
        if (graceArmed)
            startGrace();
    }
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe just drops a repeat.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
}

// The grace ran out before the quit path ended the process: the signal
// ends it as though it had never been caught, so whoever sent it sees the
// process end by it rather than a regular exit.
void endBySignal(int)
{
    const int signalNumber = firstSignal;
    // A quit of the program's own whose teardown ran out of time: its work
    // was done, so it ends as a quit does.
    if (signalNumber == 0)
        ::_exit(0);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    firstSignal = 0;
    graceArmed = 0;
    graceRunning = 0;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);

    struct sigaction graceOver {};
    graceOver.sa_handler = endBySignal;
    sigemptyset(&graceOver.sa_mask);
    ::sigaction(SIGALRM, &graceOver, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // A grace under way keeps running: the toolkit's own teardown may still
    // wait on another client (Qt hands a clipboard we hold to the
    // desktop's clipboard manager and waits for it to take it).
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::armGrace()
{
    graceArmed = 1;
    // A signal that came during launch has waited for it; its grace starts
    // now.
    if (firstSignal != 0)
        startGrace();
}

void TerminationSignals::armTeardownGrace()
{
    startGrace();
}

void TerminationSignals::endGrace()
{
    // Left marked as running, so that nothing starts it again.
    graceArmed = 0;
    ::alarm(0);
}

void TerminationSignals::readSignal()
{
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1)
        Q_EMIT terminationRequested(number);
}
