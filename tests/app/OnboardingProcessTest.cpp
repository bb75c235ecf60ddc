// The first-run tour of the real program: it opens after a first start
// from an empty home, finishing it is remembered, and the next start shows
// no tour.
#include "Slowdown.h"
#include "WaitFor.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class OnboardingProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x11.isConnected());
        x11.parkPointer();
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString runtime() const { return home.path() + u"/run"; }
    QString defaults() const { return home.path() + u"/config/Amvo/defaults.json"; }

    std::unique_ptr<QProcess> start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + u"/data");
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + u"/config");
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + u"/cache");
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(AMVO_BINARY), {});
        EXPECT_TRUE(process->waitForStarted(scaledMs(10000)));
        return process;
    }

    // The tour's window: the program's one 520-point square window.
    std::optional<QRect> tourWindow(QProcess &process)
    {
        for (const QRect &window : x11.of(process.processId()))
            if (window.size() == QSize(520, 520))
                return window;
        return std::nullopt;
    }

    bool completionStored() const
    {
        QFile file(defaults());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return QJsonDocument::fromJson(file.readAll()).object().value(u"hasCompletedTovikOnboarding").toBool();
    }

    void terminate(QProcess &amvo)
    {
        ::kill(pid_t(amvo.processId()), SIGTERM);
        ASSERT_TRUE(amvo.waitForFinished(scaledMs(20000)));
        EXPECT_EQ(amvo.exitCode(), 0);
    }

    QTemporaryDir home;
    X11Session x11;
};

TEST_F(OnboardingProcessTest, TheTourOpensOnceAndFinishingItIsRemembered)
{
    auto first = start();
    ASSERT_TRUE(waitFor([&] { return tourWindow(*first).has_value(); }, 20000)) << "the tour is on screen";
    EXPECT_FALSE(completionStored());

    // Skip sits at the leading end of the footer, the tour's bottom row:
    // 28 points in, its centre some 30 points above the bottom padding.
    // Try up the footer's height until the tour goes away.
    const QRect tour = *tourWindow(*first);
    for (int above = 40; above < 120 && tourWindow(*first); above += 8) {
        x11.click(QPoint(tour.left() + 44, tour.bottom() - above));
        waitFor([&] { return !tourWindow(*first); }, 400);
    }
    ASSERT_FALSE(tourWindow(*first).has_value()) << "Skip finished the tour";
    ASSERT_TRUE(waitFor([&] { return completionStored(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(terminate(*first));
    EXPECT_TRUE(completionStored());

    auto second = start();
    // The rail comes up; the tour would follow 0.7 s after start.
    ASSERT_TRUE(waitFor([&] { return !x11.of(second->processId()).isEmpty(); }, 20000));
    waitFor([] { return false; }, 2500);
    EXPECT_FALSE(tourWindow(*second).has_value());
    ASSERT_NO_FATAL_FAILURE(terminate(*second));
}

} // namespace
