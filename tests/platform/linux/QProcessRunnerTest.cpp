#include "platform/linux/QProcessRunner.h"

#include "AsyncResult.h"
#include "FakeClock.h"

#include <gtest/gtest.h>

namespace {

ProcessResult run(QProcessRunner &runner, const ProcessRequest &request, FakeClock *advancePastTimeout = nullptr)
{
    AsyncResult<ProcessResult> result;
    runner.run(request, result.callback());
    if (advancePastTimeout)
        advancePastTimeout->advance(request.timeout);
    const auto &done = result.wait();
    EXPECT_TRUE(done.has_value());
    return done.value_or(ProcessResult{});
}

TEST(QProcessRunner, ReportsHowTheProgramEnded)
{
    FakeClock clock;
    QProcessRunner runner(clock);

    // Arguments reach the program as they are, never through a shell.
    const ProcessResult echoed = run(runner, {QStringLiteral("echo"), {QStringLiteral("$HOME; `x`")}});
    EXPECT_TRUE(echoed.succeeded());
    EXPECT_EQ(echoed.standardOutput, QByteArray("$HOME; `x`\n"));

    const ProcessResult failed = run(runner, {QStringLiteral("false"), {}});
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(failed.succeeded());

    EXPECT_FALSE(run(runner, {QStringLiteral("amvo-no-such-program"), {}}).started);

    // Past its time-out the program is killed.
    const ProcessResult stuck = run(runner, {QStringLiteral("sleep"), {QStringLiteral("60")}}, &clock);
    EXPECT_TRUE(stuck.timedOut);
    EXPECT_FALSE(stuck.succeeded());
}

} // namespace
