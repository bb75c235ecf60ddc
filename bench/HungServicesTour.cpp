// HungServicesTour AMVO: a scripted tour of every card of the real program
// (built with the test hook) while the D-Bus services it talks to own their
// names and never answer: UPower, logind and the power profiles daemon on
// the system bus, KDE Connect, a media player, the notification server and
// the desktop portal on the session bus. On Keep Awake, the File Tray and
// Soundscapes the buttons that reach those services are pressed, twice, and
// the tour waits until every call has run out. Prints the event loop's
// lateness (the hook's 10 ms watchdog) for each card and the worst of all.
//
// Run on an X server, on a private session bus that is also the system bus
// of a second private session bus inside it (bench/gui-lateness.sh does).
#include "../tests/platform/linux/BusServiceThread.h"

#include <QCoreApplication>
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
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

class Hook
{
public:
    bool connect(const QString &path)
    {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            m_socket.connectToServer(path);
            if (m_socket.waitForConnected(500))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    std::optional<QJsonObject> ask(const QString &command, QJsonObject fields = {}, int limitMs = 10000)
    {
        fields.insert(QStringLiteral("cmd"), command);
        m_socket.write(QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n');
        m_socket.flush();
        const QDeadlineTimer deadline(limitMs);
        while (!m_socket.canReadLine()) {
            if (deadline.hasExpired() || !m_socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                return std::nullopt;
        }
        const QJsonDocument answer = QJsonDocument::fromJson(m_socket.readLine());
        return answer.isObject() ? std::optional(answer.object()) : std::nullopt;
    }

private:
    QLocalSocket m_socket;
};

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

using Match = std::function<bool(const QJsonObject &)>;

QList<QRect> controls(const QJsonObject &tree, const Match &matches)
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

void pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: HungServicesTour AMVO\n");
        return 2;
    }
    if (!QDBusConnection::systemBus().isConnected() || qgetenv("DBUS_SYSTEM_BUS_ADDRESS").isEmpty()
        || qgetenv("DBUS_SYSTEM_BUS_ADDRESS") == qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "HungServicesTour: needs a private system bus apart from the session bus\n");
        return 2;
    }
    Pointer pointer;
    if (!pointer.isConnected()) {
        std::fprintf(stderr, "HungServicesTour: no X server\n");
        return 2;
    }

    BusServiceThread system(QDBusConnection::SystemBus);
    system.serveSilently(system.connect({QStringLiteral("org.freedesktop.UPower"),
                                         QStringLiteral("net.hadess.PowerProfiles"),
                                         QStringLiteral("org.freedesktop.login1")}));
    BusServiceThread session;
    session.serveSilently(session.connect({QStringLiteral("org.kde.kdeconnect"),
                                           QStringLiteral("org.mpris.MediaPlayer2.hung"),
                                           QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("org.freedesktop.portal.Desktop")}));

    QTemporaryDir home;
    const QString runtime = home.path() + u"/run";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(home.path() + u"/config/Amvo");
    QFile defaults(home.path() + u"/config/Amvo/defaults.json");
    defaults.open(QIODevice::WriteOnly);
    defaults.write(R"({"hasCompletedTovikOnboarding": true})");
    defaults.close();
    const QString held = home.path() + u"/report.pdf";
    QFile file(held);
    file.open(QIODevice::WriteOnly);
    file.write("%PDF-1.4");
    file.close();

    QProcess amvo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + u"/data");
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + u"/config");
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + u"/cache");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("AMVO_TEST_HOOK"), runtime + u"/hook");
    amvo.setProcessEnvironment(environment);
    amvo.setProcessChannelMode(QProcess::ForwardedChannels);
    amvo.start(QString::fromLocal8Bit(argv[1]), {});
    Hook hook;
    if (!amvo.waitForStarted(10000) || !hook.connect(runtime + u"/hook")) {
        std::fprintf(stderr, "HungServicesTour: %s did not start with its test hook\n", argv[1]);
        return 1;
    }
    hook.ask(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), QJsonArray{held}}});
    pause(3000); // past start-up

    const auto withText = [](const QString &text) -> Match {
        return [text](const QJsonObject &entry) { return entry.value(QStringLiteral("text")).toString() == text; };
    };
    const Match anything = [](const QJsonObject &) { return true; };
    const Match mediaButtons = [](const QJsonObject &entry) {
        const QString name = entry.value(QStringLiteral("objectName")).toString();
        return name == u"nowPlaying.previous" || name == u"nowPlaying.playPause" || name == u"nowPlaying.next";
    };
    const struct
    {
        const char *module;
        Match pressed;
    } tour[] = {
        {"today", {}},     {"calendar", {}},  {"prayers", {}},
        {"notes", {}},     {"focus", {}},     {"keepAwake", withText(QStringLiteral("Start Awake"))},
        {"links", {}},     {"fileTray", withText(QStringLiteral("Share with KDE Connect"))},
        {"wallpapers", {}}, {"reminders", {}}, {"nowPlaying", mediaButtons},
    };
    // Long enough for the longest call limit (logind's 5 s) to run out.
    constexpr int runOut = 6500;

    double worstP99 = 0;
    double worstMax = 0;
    qint64 over100 = 0;
    std::printf("%-12s %7s %9s %9s %9s\n", "card", "ticks", "p50 ms", "p99 ms", "max ms");
    for (const auto &card : tour) {
        hook.ask(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});
        hook.ask(QStringLiteral("openModule"), {{QStringLiteral("module"), QString::fromLatin1(card.module)}});
        // The pointer goes to the card's first control, so the rail stays.
        QList<QRect> targets;
        const QDeadlineTimer shown(20000);
        while (!shown.hasExpired()) {
            const std::optional<QJsonObject> tree = hook.ask(QStringLiteral("tree"));
            const QList<QRect> all = tree ? controls(*tree, anything) : QList<QRect>();
            if (!all.isEmpty())
                pointer.move(all.last().center());
            targets = tree && card.pressed ? controls(*tree, card.pressed) : QList<QRect>();
            if (!all.isEmpty() && (!card.pressed || !targets.isEmpty()))
                break;
            pause(100);
        }
        for (int round = 0; round < 2; ++round) {
            for (const QRect &target : targets) {
                pointer.click(target.center());
                pause(100);
            }
        }
        pause(targets.isEmpty() ? 1000 : runOut);
        const QJsonObject figures = hook.ask(QStringLiteral("watchdog")).value_or(QJsonObject());
        const double p99 = figures.value(QStringLiteral("p99Ms")).toDouble();
        const double max = figures.value(QStringLiteral("maxMs")).toDouble();
        worstP99 = std::max(worstP99, p99);
        worstMax = std::max(worstMax, max);
        over100 += figures.value(QStringLiteral("over100Ms")).toInteger();
        std::printf("%-12s %7lld %9.1f %9.1f %9.1f%s\n", card.module,
                    static_cast<long long>(figures.value(QStringLiteral("ticks")).toInteger()),
                    figures.value(QStringLiteral("p50Ms")).toDouble(), p99, max,
                    targets.isEmpty() ? "" : "   (buttons pressed)");
    }
    std::printf("worst of the tour: p99 %.1f ms, max %.1f ms, %lld ticks over 100 ms\n", worstP99, worstMax,
                static_cast<long long>(over100));

    ::kill(pid_t(amvo.processId()), SIGTERM);
    if (!amvo.waitForFinished(20000))
        amvo.kill();
    return 0;
}
