// The real program raising its alerts: calendars and reminders in a vdir
// folder, a notification server on the test's private session bus, the
// rail on the test's X server.
#include "FakeNotificationServer.h"
#include "FileMode.h"
#include "PlainText.h"
#include "Slowdown.h"
#include "WaitFor.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

QByteArray utc(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

class AlertsProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FakeNotificationServer>(QStringList{QStringLiteral("body")});
        ASSERT_TRUE(server->registered);
        ASSERT_TRUE(x11.isConnected());
        x11.parkPointer();
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // No onboarding window: the rail panel is the only window.
        ASSERT_TRUE(QDir().mkpath(home.path() + u"/config/Amvo"));
        QFile defaults(home.path() + u"/config/Amvo/defaults.json");
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write(QJsonDocument(QJsonObject{{"hasCompletedTovikOnboarding", true}}).toJson());
    }

    QString runtime() const { return home.path() + u"/run"; }
    QString records() const { return home.path() + u"/data/Amvo"; }
    QString calendarFile(const QString &name) const { return home.path() + u"/data/calendars/" + name; }

    void writeCalendarFile(const QString &name, const QByteArray &text)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(calendarFile(name)).path()));
        QFile file(calendarFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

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

    // The one rail panel's width once it is on screen, or -1.
    int panelWidth(QProcess &process)
    {
        const QList<QRect> windows = x11.of(process.processId());
        return windows.size() == 1 ? windows[0].width() : -1;
    }

    qsizetype received(const QString &summary) const
    {
        return std::count_if(server->received.begin(), server->received.end(),
                             [&](const FakeNotificationServer::Received &one) { return one.summary == summary; });
    }

    // The alert: exactly one notification with its texts and the sound
    // hint, and the collapsed rail widened to show the edge alert.
    void expectAlert(QProcess &amvo, const QString &summary, const QString &body)
    {
        ASSERT_TRUE(waitFor([&] { return panelWidth(amvo) > 0; }, 20000)) << "the rail is on screen";
        const int collapsed = panelWidth(amvo);
        // The first refresh comes 1.6 s after start, the checks every 15 s.
        ASSERT_TRUE(waitFor([&] { return received(summary) > 0; }, 40000));
        const auto found = std::find_if(server->received.begin(), server->received.end(),
                                        [&](const FakeNotificationServer::Received &one) { return one.summary == summary; });
        EXPECT_EQ(plain(found->body), body);
        EXPECT_EQ(found->application, u"Amvo");
        EXPECT_EQ(found->hints.value(QStringLiteral("sound-name")).toString(), u"message-new-instant");
        ASSERT_TRUE(waitFor([&] { return panelWidth(amvo) > collapsed; }, 5000));
        EXPECT_EQ(panelWidth(amvo), 430);
        waitFor([] { return false; }, 2000);
        EXPECT_EQ(received(summary), 1);
    }

    void terminate(QProcess &amvo)
    {
        ::kill(pid_t(amvo.processId()), SIGTERM);
        ASSERT_TRUE(amvo.waitForFinished(scaledMs(20000)));
        EXPECT_EQ(amvo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(amvo.exitCode(), 0);
        for (const char *name : {"links", "clipboardItems", "pomodoro", "prayerSettings"})
            EXPECT_EQ(fileMode(records() + u'/' + QLatin1StringView(name) + u".json"), 0600) << name;
    }

    QTemporaryDir home;
    std::unique_ptr<FakeNotificationServer> server;
    X11Session x11;
};

TEST_F(AlertsProcessTest, AnEventAboutToStartRaisesItsAlertOnce)
{
    const QByteArray event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Fixture//EN\r\nBEGIN:VEVENT\r\n"
                             "UID:standup-1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Standup\r\nDTSTART:"
        + utc(QDateTime::currentDateTimeUtc().addSecs(300)) + "\r\nDTEND:"
        + utc(QDateTime::currentDateTimeUtc().addSecs(1200)) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    writeCalendarFile(QStringLiteral("work/standup.ics"), event);
    // Beside it, what must raise nothing and stop nothing: a broken file,
    // an event without a start, one that ended yesterday.
    writeCalendarFile(QStringLiteral("work/broken.ics"), "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Half");
    writeCalendarFile(QStringLiteral("work/nostart.ics"),
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:No start\r\n"
                      "END:VEVENT\r\nEND:VCALENDAR\r\n");
    writeCalendarFile(QStringLiteral("work/past.ics"),
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:past-1\r\nSUMMARY:Yesterday\r\nDTSTART:"
                          + utc(QDateTime::currentDateTimeUtc().addDays(-1)) + "\r\nDTEND:"
                          + utc(QDateTime::currentDateTimeUtc().addDays(-1).addSecs(600))
                          + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");

    auto amvo = start();
    expectAlert(*amvo, QStringLiteral("Upcoming event"), QStringLiteral("Standup starts in 10 minutes."));
    terminate(*amvo);
    QFile file(calendarFile(QStringLiteral("work/standup.ics")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), event);
}

TEST_F(AlertsProcessTest, AReminderDueNowRaisesItsAlertOnce)
{
    const QByteArray todo = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Fixture//EN\r\nBEGIN:VTODO\r\n"
                            "UID:bank-1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Call the bank\r\nDUE:"
        + utc(QDateTime::currentDateTimeUtc().addSecs(5)) + "\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    writeCalendarFile(QStringLiteral("tasks/bank.ics"), todo);
    writeCalendarFile(QStringLiteral("tasks/bare.ics"),
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:bare-1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    writeCalendarFile(QStringLiteral("tasks/broken.ics"), "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nDUE:yesterday");

    auto amvo = start();
    expectAlert(*amvo, QStringLiteral("Reminder"), QStringLiteral("Call the bank"));
    terminate(*amvo);
    QFile file(calendarFile(QStringLiteral("tasks/bank.ics")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), todo) << "an alert completes nothing by itself";
}

// Without a notification server the edge alert still shows, and the
// program ends as cleanly as ever.
TEST_F(AlertsProcessTest, WithoutANotificationServerTheEdgeAlertStillShows)
{
    server.reset();
    writeCalendarFile(QStringLiteral("work/standup.ics"),
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:standup-1\r\nSUMMARY:Standup\r\nDTSTART:"
                          + utc(QDateTime::currentDateTimeUtc().addSecs(300)) + "\r\nDTEND:"
                          + utc(QDateTime::currentDateTimeUtc().addSecs(1200)) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    auto amvo = start();
    ASSERT_TRUE(waitFor([&] { return panelWidth(*amvo) > 0; }, 20000));
    const int collapsed = panelWidth(*amvo);
    ASSERT_TRUE(waitFor([&] { return panelWidth(*amvo) > collapsed; }, 40000));
    EXPECT_EQ(panelWidth(*amvo), 430);
    terminate(*amvo);
}

} // namespace
