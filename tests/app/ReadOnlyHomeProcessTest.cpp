// The real program in a home it cannot write to.
#include "AmvoProcessHarness.h"

#include "ReadOnlyFolder.h"
#include "Slowdown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A home mounted read-only, as a full disk or a locked-down account leaves
// it: a lock file that cannot be made there is no other copy. Amvo starts
// with the lock in the runtime folder, changes nothing in the home and
// quits as usual.
TEST(ReadOnlyHomeProcessTest, StartsAndQuitsWithoutWritingThere)
{
    AmvoProcessHarness harness;
    const QString homePath = harness.home();
    ReadOnlyFolder data(homePath + u"/data");
    ReadOnlyFolder config(homePath + u"/config");
    if (!data.isMounted() || !config.isMounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString settings = homePath + u"/config/Amvo/defaults.json";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"hasCompletedTovikOnboarding\": true}\n");
    file.close();
    ASSERT_TRUE(data.makeReadOnly());
    ASSERT_TRUE(config.makeReadOnly());

    auto amvo = harness.start();
    ASSERT_TRUE(harness.waitUntilRunning(*amvo, harness.runtime() + u"/local.kervo.tovik.lock"));
    ::kill(pid_t(amvo->processId()), SIGTERM);
    ASSERT_TRUE(amvo->waitForFinished(scaledMs(20000)));
    EXPECT_EQ(amvo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(amvo->exitCode(), 0);
    EXPECT_TRUE(QDir(homePath + u"/data").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(QDir(QFileInfo(settings).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("defaults.json")});
}

} // namespace
