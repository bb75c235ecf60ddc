#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so
// that they end the application through the same path as quitting does.
// Once launched, quitting never waits on anything: when the process has not
// ended through that path within graceSeconds of the first signal, the
// signal ends it as uncaught. A quit of the program's own (its menu, its
// settings) gets the same grace for the teardown after its event loop.
// The grace is time the main thread spends waiting on something else: the
// time it runs, or waits for a processor on a busy machine, does not count,
// up to maximumGivenBackSeconds, so a quit slowed by other work still ends
// regularly, with its records saved, and one that waits on another client
// is still cut short.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned graceSeconds = 2;
    static constexpr unsigned maximumGivenBackSeconds = 30;

    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // From now on a signal ends the process within graceSeconds. Before,
    // while the application launches (which may take longer than that on a
    // slow machine and waits on no one), a signal waits for the event loop
    // and ends the application in order; its grace starts here.
    void armGrace();

    // The event loop has ended and the quit path has run (the records are
    // saved): what is left is teardown, and the toolkit's may wait on
    // another client (Qt offers a clipboard the program holds to the
    // desktop's clipboard manager and waits up to five seconds for it to
    // take it). From here the process ends within graceSeconds; when that
    // runs out it ends as the quit would have, or, after a signal, by that
    // signal, whose grace already runs and is not extended.
    void armTeardownGrace();
    // The toolkit has gone: what is left of the process's end (the
    // libraries' own, and the sanitizers' checks in a test build) waits on
    // no one, and a grace running out there would only turn a clean end
    // into an end by the signal.
    static void endGrace();

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier *m_notifier = nullptr;
};
