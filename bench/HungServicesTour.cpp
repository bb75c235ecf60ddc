// HungServicesTour AMVO: a scripted tour of every card of the real program
// (built with the test hook) in a hostile desktop. The D-Bus services it
// talks to own their names and never answer: UPower, logind and the power
// profiles daemon on the system bus, KDE Connect, a media player, the
// notification server and the desktop portal on the session bus. Its home
// is lived in, yet its clipboard offers a 12000 x 12000 PNG, its File Tray
// holds a named pipe, a sparse gigabyte with no extension and 500 small
// files, and its calendars folder is a named pipe. Every card is opened and
// the buttons that stay in the program are pressed, twice; on Keep Awake,
// the File Tray and Soundscapes (those that reach the hung services and the
// sound stack) the tour waits until every call has run out. Prints the
// event loop's lateness (the hook's 10 ms watchdog) on opening and on
// pressing each card, and the worst of all.
//
// Run on an X server, on a private session bus that is also the system bus
// of a second private session bus inside it (bench/gui-lateness.sh does).
#include "../tests/platform/linux/BusServiceThread.h"
#include "CardTour.h"
#include "HostileHome.h"
#include "SeededHome.h"
#include "TestHookClient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

namespace {

using namespace CardTour;

void pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

struct Worst
{
    double p99 = 0;
    double max = 0;
    qint64 over100 = 0;
};

void report(const QJsonObject &figures, const char *card, const char *what, Worst &worst)
{
    const double p99 = figures.value(QStringLiteral("p99Ms")).toDouble();
    const double max = figures.value(QStringLiteral("maxMs")).toDouble();
    worst.p99 = std::max(worst.p99, p99);
    worst.max = std::max(worst.max, max);
    worst.over100 += figures.value(QStringLiteral("over100Ms")).toInteger();
    std::printf("%-12s %-14s %7lld %9.1f %9.1f %9.1f\n", card, what,
                static_cast<long long>(figures.value(QStringLiteral("ticks")).toInteger()),
                figures.value(QStringLiteral("p50Ms")).toDouble(), p99, max);
}

} // namespace

int main(int argc, char **argv)
{
    // The homes' pictures are drawn here; the program gets the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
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

    QTemporaryDir folder;
    SeededHome seeded(folder.path());
    HostileHome hostile(folder.path(), seeded.calendars());
    if (!seeded.write({}) || !hostile.write()) {
        std::fprintf(stderr, "HungServicesTour: could not lay out the home: %s\n", qPrintable(hostile.error()));
        return 1;
    }

    // Another client holds the clipboard, offering the huge picture.
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedChannels);
    holder.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                           QStringLiteral("clipboard"), QStringLiteral("-t"),
                                           QStringLiteral("image/png"), QStringLiteral("-i"), hostile.hugePicture()});
    if (!holder.waitForStarted(10000)) {
        std::fprintf(stderr, "HungServicesTour: xclip is needed\n");
        return 1;
    }

    QProcess amvo;
    QProcessEnvironment environment = seeded.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("AMVO_TEST_HOOK"), seeded.runtimeDir() + u"/hook");
    amvo.setProcessEnvironment(environment);
    amvo.setProcessChannelMode(QProcess::ForwardedChannels);
    amvo.start(QString::fromLocal8Bit(argv[1]), {});
    TestHookClient hook(seeded.runtimeDir() + u"/hook");
    if (!amvo.waitForStarted(10000) || !hook.connect(60000)) {
        std::fprintf(stderr, "HungServicesTour: %s did not start with its test hook\n", argv[1]);
        return 1;
    }
    QJsonArray tray;
    for (const QString &path : seeded.heldFiles() + hostile.trayFiles())
        tray.append(path);
    hook.command(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), tray}}, 30000);
    pause(3000); // past start-up

    Worst worst;
    std::printf("%-12s %-14s %7s %9s %9s %9s\n", "card", "", "ticks", "p50 ms", "p99 ms", "max ms");
    for (const Card &card : everyCard()) {
        hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});
        hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), QString::fromLatin1(card.module)}});
        pause(settleMs);
        report(hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}}).value_or(QJsonObject()),
               card.module, "open", worst);
        qsizetype pressed = 0;
        for (std::size_t stage = 0; stage < card.presses.size(); ++stage) {
            // The pointer goes to the card's last control, so the rail stays.
            QList<QRect> targets;
            const QDeadlineTimer shown(3000);
            while (!shown.hasExpired()) {
                const std::optional<QJsonObject> tree = hook.command(QStringLiteral("tree"));
                const QList<QRect> all =
                    tree ? controls(*tree, [](const QJsonObject &) { return true; }) : QList<QRect>();
                if (!all.isEmpty())
                    pointer.move(all.last().center());
                targets = tree ? controls(*tree, card.presses[stage]) : QList<QRect>();
                if (!all.isEmpty() && !targets.isEmpty())
                    break;
                pause(100);
            }
            const bool last = stage + 1 == card.presses.size();
            // Looking at the tree is not what is measured.
            hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});
            for (int round = 0; round < (last && card.reachesServices ? 2 : 1); ++round) {
                for (const QRect &target : targets) {
                    pointer.click(target.center());
                    pause(clickPaceMs);
                }
            }
            if (last)
                pressed = targets.size();
            else
                pause(300);
        }
        pause(card.reachesServices ? runOutMs : settleMs);
        const QByteArray what = QByteArrayLiteral("press ") + QByteArray::number(pressed);
        report(hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}}).value_or(QJsonObject()),
               card.module, what.constData(), worst);
    }
    std::printf("worst of the tour: p99 %.1f ms, max %.1f ms, %lld ticks over 100 ms\n", worst.p99, worst.max,
                static_cast<long long>(worst.over100));

    for (QProcess *process : {&amvo, &holder}) {
        ::kill(pid_t(process->processId()), SIGTERM);
        if (!process->waitForFinished(20000))
            process->kill();
    }
    return 0;
}
