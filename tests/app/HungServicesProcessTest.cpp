// The real program with the services it talks to over D-Bus owning their
// names and never answering (UPower, logind and the power profiles daemon on
// the system bus; KDE Connect, a media player, the notification server and
// the desktop portal on the session bus): opening Keep Awake and the File
// Tray and pressing their buttons never holds its event loop up, neither
// while the calls wait nor when they run out.
#include "../platform/linux/BusServiceThread.h"
#include "TestHookClient.h"
#include "WaitFor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>

namespace {

// The pointer, moved and clicked as a mouse would (XTest).
class Pointer
{
public:
    Pointer() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Pointer() { xcb_disconnect(m_connection); }
    Pointer(const Pointer &) = delete;
    Pointer &operator=(const Pointer &) = delete;

    bool isConnected() const { return !xcb_connection_has_error(m_connection); }
    void move(QPoint to)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), int16_t(to.x()),
                            int16_t(to.y()), 0);
        xcb_flush(m_connection);
    }
    void click(QPoint at)
    {
        move(at);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

private:
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    xcb_connection_t *m_connection;
};

QRect rectOf(const QJsonValue &value)
{
    const QJsonArray r = value.toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

// The visible part of every enabled widget of the rail that matches.
QList<QRect> controls(const QJsonObject &tree, const std::function<bool(const QJsonObject &)> &matches)
{
    QList<QRect> found;
    for (const QJsonValue &window : tree.value(QStringLiteral("windows")).toArray()) {
        if (window[QStringLiteral("role")].toString() != u"rail")
            continue;
        for (const QJsonValue &widget : window[QStringLiteral("widgets")].toArray()) {
            const QJsonObject entry = widget.toObject();
            const QRect visible = rectOf(entry.value(QStringLiteral("visible")));
            if (entry.value(QStringLiteral("enabled")).toBool() && !visible.isEmpty() && matches(entry))
                found.append(visible);
        }
    }
    return found;
}

std::function<bool(const QJsonObject &)> withText(const QString &text)
{
    return [text](const QJsonObject &entry) { return entry.value(QStringLiteral("text")).toString() == text; };
}

class HungServicesProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::systemBus().isConnected()) << "run with a private bus as the system bus";
        ASSERT_NE(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"), qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_TRUE(pointer.isConnected());
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override
    {
        if (program && program->state() == QProcess::Running) {
            ::kill(pid_t(program->processId()), SIGTERM);
            if (!program->waitForFinished(20000))
                program->kill();
        }
    }

    QString runtime() const { return home.path() + u"/run"; }

    void start()
    {
        program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + u"/data");
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + u"/config");
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + u"/cache");
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("AMVO_TEST_HOOK"), runtime() + u"/hook");
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedChannels);
        program->start(QStringLiteral(AMVO_BINARY), {});
        ASSERT_TRUE(program->waitForStarted(10000));
        ASSERT_TRUE(hook.connect(30000));
        // A first run shows the tour; it is not what this test looks at.
        hook.command(QStringLiteral("closeTour"));
    }

    // Opens the module's card, waits for its controls and keeps the
    // pointer over the first, so the rail stays open.
    QList<QRect> open(const QString &module, const std::function<bool(const QJsonObject &)> &matches,
                      qsizetype expected)
    {
        EXPECT_TRUE(hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), module}}).has_value());
        QList<QRect> found;
        waitFor([&] {
            const std::optional<QJsonObject> tree = hook.command(QStringLiteral("tree"));
            found = tree ? controls(*tree, matches) : QList<QRect>();
            if (!found.isEmpty())
                pointer.move(found.first().center());
            return found.size() >= expected;
        },
                20000);
        EXPECT_EQ(found.size(), expected) << module.toStdString();
        return found;
    }

    // Runs the test's own loop for a while, the program's hook asked now
    // and then: the calls of the hung services run out meanwhile.
    void spin(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            EXPECT_TRUE(hook.command(QStringLiteral("ping")).has_value());
            waitFor([] { return false; }, 250);
        }
    }

    // The event loop's lateness since the last look, printed.
    QJsonObject lateness(const char *what)
    {
        const QJsonObject figures = hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}})
                                        .value_or(QJsonObject{{QStringLiteral("maxMs"), 1e9}});
        std::printf("%-34s ticks %5d  p50 %6.1f ms  p99 %6.1f ms  max %7.1f ms\n", what,
                    figures.value(QStringLiteral("ticks")).toInt(), figures.value(QStringLiteral("p50Ms")).toDouble(),
                    figures.value(QStringLiteral("p99Ms")).toDouble(), figures.value(QStringLiteral("maxMs")).toDouble());
        return figures;
    }

    QTemporaryDir home;
    Pointer pointer;
    TestHookClient hook{runtime() + u"/hook"};
    std::unique_ptr<QProcess> program;
};

} // namespace

TEST_F(HungServicesProcessTest, CardsAndTheirButtonsNeverWaitOnAServiceThatDoesNotAnswer)
{
    BusServiceThread system(QDBusConnection::SystemBus);
    SilentBusObject *power = system.serveSilently(system.connect(
        {QStringLiteral("org.freedesktop.UPower"), QStringLiteral("net.hadess.PowerProfiles")}));
    SilentBusObject *logind = system.serveSilently(system.connect({QStringLiteral("org.freedesktop.login1")}));
    BusServiceThread session;
    // Served, so the program meets their silence wherever it looks.
    session.serveSilently(session.connect({QStringLiteral("org.kde.kdeconnect")}));
    session.serveSilently(session.connect({QStringLiteral("org.mpris.MediaPlayer2.hung")}));
    session.serveSilently(session.connect(
        {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("org.freedesktop.portal.Desktop")}));

    const QString held = home.path() + u"/report.pdf";
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();

    start();
    ASSERT_TRUE(hook.command(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), QJsonArray{held}}}).has_value());

    // The longest of the services' call limits (logind's 5 s) and a margin.
    constexpr int runOut = 6500;
    const struct
    {
        const char *module;
        std::function<bool(const QJsonObject &)> buttons;
        qsizetype count;
    } tour[] = {
        {"keepAwake", withText(QStringLiteral("Start Awake")), 1},
        {"fileTray", withText(QStringLiteral("Share with KDE Connect")), 1},
    };
    for (const auto &card : tour) {
        const QString module = QString::fromLatin1(card.module);
        const QList<QRect> buttons = open(module, card.buttons, card.count);
        lateness((u"open " + module).toLatin1().constData());
        // Pressed twice: the second press comes while the first still waits.
        for (int round = 0; round < 2; ++round) {
            for (const QRect &button : buttons) {
                pointer.click(button.center());
                waitFor([] { return false; }, 100);
            }
        }
        spin(runOut);
        const QJsonObject figures = lateness((u"press and wait " + module).toLatin1().constData());
        // A call that waits for its answer holds the loop for its whole
        // timeout (seconds); the bound leaves room for a loaded, sanitised
        // build and still catches one such wait. The bench reports the
        // figures of a quiet machine.
        EXPECT_LE(figures.value(QStringLiteral("maxMs")).toDouble(), 1000.0) << card.module;
    }

    // The services were asked, so their silence was met.
    EXPECT_GT(power->calls.load(), 0);
    EXPECT_GT(logind->calls.load(), 0);
}
