#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
// The first termination signal, once one arrived.
volatile sig_atomic_t firstSignal = 0;
volatile sig_atomic_t graceArmed = 0;
// The alarm that ends the process is set; nothing sets it again.
volatile sig_atomic_t graceRunning = 0;

// The main thread's time on a processor and waiting for one when the grace
// last started or was lengthened, and how much has been given back.
std::atomic<std::int64_t> graceBusyMark{-1};
std::atomic<std::int64_t> givenBackNs{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read and written in signal handlers");

constexpr std::int64_t nanosecondsPerMillisecond = 1000000;
// Less than this owed is not worth setting the timer again for.
constexpr std::int64_t smallestGiveBackNs = 20 * nanosecondsPerMillisecond;

// The main thread's time on a processor plus its time runnable but waiting
// for one, in nanoseconds, from the scheduler's figures (/proc/self is the
// main thread's); -1 when they cannot be read. Async-signal-safe.
std::int64_t mainThreadBusyNs()
{
    const int fd = ::open("/proc/self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[96];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return -1;
    std::int64_t fields[2] = {0, 0};
    ssize_t at = 0;
    for (std::int64_t &field : fields) {
        if (at >= length || text[at] < '0' || text[at] > '9')
            return -1;
        while (at < length && text[at] >= '0' && text[at] <= '9')
            field = field * 10 + (text[at++] - '0');
        ++at; // the space between the fields
    }
    return fields[0] + fields[1];
}

void setGraceTimer(std::int64_t nanoseconds)
{
    itimerval timer{};
    timer.it_value.tv_sec = time_t(nanoseconds / 1000000000);
    timer.it_value.tv_usec = suseconds_t(nanoseconds % 1000000000 / 1000);
    if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0)
        timer.it_value.tv_usec = 1;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}

// Called from the signal handler too: async-signal-safe calls only.
void startGrace()
{
    if (graceRunning)
        return;
    graceRunning = 1;
    graceBusyMark = mainThreadBusyNs();
    setGraceTimer(std::int64_t(TerminationSignals::graceSeconds) * 1000 * nanosecondsPerMillisecond);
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

// The grace counts the time the main thread spent waiting on something
// (another client, a bus, a lock): the time it ran, or waited for a
// processor on a machine busy with other work, is given back, up to
// maximumGivenBackSeconds in all, so that a quit that is slow only for
// want of a processor still ends regularly with its records saved.
bool giveBackBusyTime()
{
    const std::int64_t busy = mainThreadBusyNs();
    const std::int64_t mark = graceBusyMark;
    if (busy < 0 || mark < 0 || busy - mark < smallestGiveBackNs)
        return false;
    const std::int64_t room =
        std::int64_t(TerminationSignals::maximumGivenBackSeconds) * 1000 * nanosecondsPerMillisecond - givenBackNs;
    const std::int64_t given = std::min(busy - mark, room);
    if (given < smallestGiveBackNs)
        return false;
    givenBackNs += given;
    graceBusyMark = busy;
    setGraceTimer(given);
    return true;
}

// The grace ran out before the quit path ended the process: the signal
// ends it as though it had never been caught, so whoever sent it sees the
// process end by it rather than a regular exit.
void endBySignal(int)
{
    const int interruptedErrno = errno;
    if (giveBackBusyTime()) {
        errno = interruptedErrno;
        return;
    }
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
    graceBusyMark = -1;
    givenBackNs = 0;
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
    // A grace lengthened returns to what it interrupted.
    graceOver.sa_flags = SA_RESTART;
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
    const itimerval stopped{};
    ::setitimer(ITIMER_REAL, &stopped, nullptr);
}

void TerminationSignals::readSignal()
{
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1)
        Q_EMIT terminationRequested(number);
}
