// The real amvo program: ending it by signal saves the records.
#include "FileMode.h"
#include "Slowdown.h"
#include "StoreFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminationTest, SignalsRunTheQuitPath)
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        QDir(storeFolder()).removeRecursively();
        QProcess amvo;
        amvo.setProgram(QStringLiteral(AMVO_BINARY));
        amvo.setProcessChannelMode(QProcess::ForwardedChannels);
        amvo.start();
        ASSERT_TRUE(amvo.waitForStarted(scaledMs(10000)));
        // The store folder appears when the state object exists; start()
        // follows in the same turn of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(storeFolder()); }, scaledMs(10000)));
        QTest::qWait(300);
        ::kill(pid_t(amvo.processId()), signalNumber);
        ASSERT_TRUE(amvo.waitForFinished(scaledMs(10000))) << signalNumber;
        EXPECT_EQ(amvo.exitStatus(), QProcess::NormalExit) << signalNumber;
        for (const char *record : {"links", "clipboardItems", "pomodoro", "prayerSettings"}) {
            const QString path = storeFolder() + u'/' + QLatin1StringView(record) + u".json";
            EXPECT_EQ(fileMode(path), 0600) << record << " after signal " << signalNumber;
        }
        EXPECT_EQ(fileMode(storeFolder()), 0700);
    }
}

} // namespace
