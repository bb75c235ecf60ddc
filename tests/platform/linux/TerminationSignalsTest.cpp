// A termination signal ends the process within a bounded time, whether or
// not its main thread gets back to the quit path.
#include "Slowdown.h"
#include "platform/linux/TerminationSignals.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// What the ready program did after SIGTERM: how it ended and when.
struct Ending
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    qint64 afterMs = 0;
};

// The grace is the program's own and runs by the clock however busy the
// machine is; what follows it (the process scheduled again to end) is not.
qint64 graceAndAMoment()
{
    return qint64(TerminationSignals::graceSeconds) * 1000 + scaledMs(1000);
}

Ending terminate(const QStringList &arguments, const std::function<void(QProcess &)> &meanwhile = {})
{
    QProcess program;
    program.start(QStringLiteral(AMVO_STALLED_MAIN_THREAD), arguments);
    EXPECT_TRUE(program.waitForStarted(scaledMs(10000)));
    EXPECT_TRUE(program.waitForReadyRead(scaledMs(30000)));
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    if (meanwhile)
        meanwhile(program);
    Ending ending;
    ending.ended = program.waitForFinished(scaledMs(10000));
    ending.afterMs = clock.elapsed();
    ending.status = program.exitStatus();
    ending.code = program.exitCode();
    if (!ending.ended)
        program.kill();
    return ending;
}

TEST(TerminationSignalsTest, AMainThreadThatQuitsEndsTheProcessRegularly)
{
    const Ending ending = terminate({});
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, QProcess::NormalExit);
    EXPECT_EQ(ending.code, 0);
}

TEST(TerminationSignalsTest, AMainThreadThatNeverGetsBackEndsByTheSignalWithinTheGraceEvenWhenSignalsRepeat)
{
    const Ending ending = terminate({QStringLiteral("stall")}, [](QProcess &program) {
        // A second signal halfway does not start the grace again.
        if (!program.waitForFinished(int(TerminationSignals::graceSeconds) * 500))
            ::kill(pid_t(program.processId()), SIGTERM);
    });
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, QProcess::CrashExit);
    EXPECT_GE(ending.afterMs, qint64(TerminationSignals::graceSeconds) * 1000 - 100);
    EXPECT_LT(ending.afterMs, graceAndAMoment());
}

TEST(TerminationSignalsTest, ATeardownThatNeverEndsIsEndedByTheSignalWithinTheGrace)
{
    const Ending ending = terminate({QStringLiteral("stallAfterQuit")});
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, QProcess::CrashExit);
    EXPECT_LT(ending.afterMs, graceAndAMoment());
}

// A teardown slowed by its own work and by other work on its processor is
// not waiting on anyone: past the grace by the clock, it still ends
// regularly rather than by the signal.
TEST(TerminationSignalsTest, ATeardownSlowedByABusyProcessorIsNotCutShort)
{
    const Ending ending = terminate({QStringLiteral("crowdedAfterQuit")});
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, QProcess::NormalExit);
    EXPECT_EQ(ending.code, 0);
    EXPECT_GT(ending.afterMs, qint64(TerminationSignals::graceSeconds) * 1000);
}

// Once the toolkit is gone nothing is left to wait on another client: an
// end that takes its time there (a sanitized build's checks on a busy
// machine) is the quit path's, not cut short by the signal.
TEST(TerminationSignalsTest, WhatFollowsTheToolkitsEndIsNotCutShort)
{
    const Ending ending = terminate({QStringLiteral("slowAfterToolkit")});
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, QProcess::NormalExit);
    EXPECT_EQ(ending.code, 0);
    EXPECT_GE(ending.afterMs, qint64(TerminationSignals::graceSeconds) * 1000);
}

// Quit by the program itself (its menu), with nothing to signal it: the
// teardown gets the same grace and the process ends as a quit does.
TEST(TerminationSignalsTest, ATeardownAfterTheProgramsOwnQuitEndsRegularlyWithinTheGrace)
{
    QProcess program;
    program.start(QStringLiteral(AMVO_STALLED_MAIN_THREAD), {QStringLiteral("quitThenStall")});
    ASSERT_TRUE(program.waitForStarted(scaledMs(10000)));
    ASSERT_TRUE(program.waitForReadyRead(scaledMs(30000)));
    QElapsedTimer clock;
    clock.start();
    const bool ended = program.waitForFinished(scaledMs(10000));
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_LT(clock.elapsed(), graceAndAMoment());
}

} // namespace
