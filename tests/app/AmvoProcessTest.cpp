// The program as a user or the session starts and ends it.
#include "AmvoProcessHarness.h"
#include "Slowdown.h"

#include "FileMode.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {


class AmvoProcessTest : public testing::Test
{
protected:
    QString runtime() const { return harness.runtime(); }
    QString records() const { return harness.records(); }
    QString lockFile() const { return harness.lockFile(); }
    std::unique_ptr<QProcess> start(const std::optional<QString> &runtimeFolder = QString())
    {
        return harness.start(QStringLiteral("offscreen"), runtimeFolder);
    }
    bool waitUntilRunning(QProcess &process) { return harness.waitUntilRunning(process); }

    AmvoProcessHarness harness;
    const QString homePath = harness.home();
};

TEST_F(AmvoProcessTest, TerminationBySignalSavesTheRecordsAndFreesTheLock)
{
    auto amvo = start();
    ASSERT_TRUE(waitUntilRunning(*amvo));
    // Records are written at quit: before it, a fresh home has none.
    for (const char *name : {"links", "clipboardItems", "pomodoro", "prayerSettings"})
        ASSERT_EQ(fileMode(records() + u'/' + QLatin1StringView(name) + u".json"), -1) << name;
    ::kill(pid_t(amvo->processId()), SIGTERM);
    ASSERT_TRUE(amvo->waitForFinished(scaledMs(20000)));
    EXPECT_EQ(amvo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(amvo->exitCode(), 0);

    for (const char *name : {"links", "clipboardItems", "pomodoro", "prayerSettings"})
        EXPECT_EQ(fileMode(records() + u'/' + QLatin1StringView(name) + u".json"), 0600) << name;
    SingleInstanceLock after(lockFile());
    EXPECT_EQ(after.acquire().status, SingleInstanceLock::Status::acquired);
}

TEST_F(AmvoProcessTest, ASecondCopyLeavesQuietlyAndTheFirstRunsOn)
{
    auto first = start();
    ASSERT_TRUE(waitUntilRunning(*first));

    auto second = start();
    ASSERT_TRUE(second->waitForFinished(scaledMs(20000)));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    ::kill(pid_t(first->processId()), SIGTERM);
    EXPECT_TRUE(first->waitForFinished(scaledMs(20000)));
}

// Two copies for the same data meet at one lock, even when their sessions
// give them different runtime folders (or none, or one not private).
TEST_F(AmvoProcessTest, ASecondCopyWithAnotherRuntimeFolderLeavesQuietly)
{
    const QString shared = homePath + u"/shared-run";
    ASSERT_TRUE(QDir().mkpath(shared));
    QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther);
    auto first = start(std::nullopt);
    ASSERT_TRUE(waitUntilRunning(*first));
    for (const std::optional<QString> &folder : {std::optional<QString>(QString()), std::optional<QString>(shared)}) {
        auto second = start(folder);
        ASSERT_TRUE(second->waitForFinished(scaledMs(20000)));
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_EQ(first->state(), QProcess::Running);
    }
    ::kill(pid_t(first->processId()), SIGTERM);
    EXPECT_TRUE(first->waitForFinished(scaledMs(20000)));
}

TEST_F(AmvoProcessTest, APlantedLinkStopsLaunchWithoutTouchingItsTarget)
{
    const QString target = homePath + u"/victim";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lockFile()).absolutePath()));
    ASSERT_TRUE(QFile::link(target, lockFile()));
    auto amvo = start();
    // The alert waits for the user; its presence is the sign. A sanitised
    // start on a loaded machine takes seconds before the signals are caught.
    EXPECT_FALSE(amvo->waitForFinished(scaledMs(6000)));
    EXPECT_EQ(amvo->state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(target));

    // A logout does not wait for the alert's button; nothing was started,
    // so nothing is written on the way out.
    ::kill(pid_t(amvo->processId()), SIGTERM);
    ASSERT_TRUE(amvo->waitForFinished(scaledMs(5000)));
    EXPECT_EQ(amvo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(amvo->exitCode(), 1);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(records() + u"/pomodoro.json"));
}

} // namespace
