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
// event loop's lateness (the hook's 10 ms watchdog) on opening each card,
// on each press and on all the presses of a card, and over the whole tour.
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

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

using namespace CardTour;

void pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

// The lateness of the ticks of one or more stretches of the tour, summed up
// as the watchdog does.
class Stretch
{
public:
    void add(const Stretch &other) { m_us.insert(m_us.end(), other.m_us.begin(), other.m_us.end()); }
    // What the hook measured since its last reset, which it then resets.
    static Stretch taken(TestHookClient &hook)
    {
        Stretch stretch;
        const QJsonObject answer = hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true},
                                                                             {QStringLiteral("samples"), true}})
                                       .value_or(QJsonObject());
        for (const QJsonValue &us : answer.value(QStringLiteral("latenessUs")).toArray())
            stretch.m_us.push_back(us.toInteger());
        return stretch;
    }
    qsizetype ticks() const { return qsizetype(m_us.size()); }
    double at(double fraction) const
    {
        if (m_us.empty())
            return 0;
        std::vector<qint64> sorted = m_us;
        std::sort(sorted.begin(), sorted.end());
        return double(sorted[std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())))]) / 1000.0;
    }
    double max() const { return m_us.empty() ? 0 : double(*std::max_element(m_us.begin(), m_us.end())) / 1000.0; }
    qsizetype over(double ms) const
    {
        return qsizetype(std::count_if(m_us.begin(), m_us.end(), [ms](qint64 us) { return double(us) > ms * 1000; }));
    }

private:
    std::vector<qint64> m_us;
};

struct Worst
{
    double p99 = 0;
    double max = 0;
};

void print(const Stretch &stretch, const QString &card, const QString &what)
{
    std::printf("%-12s %-30s %7lld %9.1f %9.1f %9.1f\n", qPrintable(card), qPrintable(what.left(30)),
                static_cast<long long>(stretch.ticks()), stretch.at(0.5), stretch.at(0.99), stretch.max());
}

void report(const Stretch &stretch, const QString &card, const QString &what, Worst &worst)
{
    worst.p99 = std::max(worst.p99, stretch.at(0.99));
    worst.max = std::max(worst.max, stretch.max());
    print(stretch, card, what);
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

    // Each press is measured from the click until the next one, each open
    // while the card settles; a card's presses are then summed up, with the
    // wait for the services' calls to run out and the settling after.
    Worst worst;
    Stretch tour;
    std::printf("%-12s %-30s %7s %9s %9s %9s\n", "card", "", "ticks", "p50 ms", "p99 ms", "max ms");
    for (const Card &card : everyCard()) {
        const QString module = QString::fromLatin1(card.module);
        Stretch::taken(hook);
        hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), module}});
        pause(settleMs);
        const Stretch open = Stretch::taken(hook);
        report(open, module, QStringLiteral("open"), worst);
        tour.add(open);
        Stretch presses;
        qsizetype pressed = 0;
        for (std::size_t stage = 0; stage < card.presses.size(); ++stage) {
            // The pointer goes to the card's last control, so the rail stays.
            QList<Control> targets;
            const QDeadlineTimer shown(3000);
            while (!shown.hasExpired()) {
                const std::optional<QJsonObject> tree = hook.command(QStringLiteral("tree"));
                const QList<QRect> all =
                    tree ? controls(*tree, [](const QJsonObject &) { return true; }) : QList<QRect>();
                if (!all.isEmpty())
                    pointer.move(all.last().center());
                targets = tree ? namedControls(*tree, card.presses[stage]) : QList<Control>();
                if (!all.isEmpty() && !targets.isEmpty())
                    break;
                pause(100);
            }
            const bool last = stage + 1 == card.presses.size();
            // Looking at the tree is not what is measured.
            Stretch::taken(hook);
            for (int round = 0; round < (last && card.reachesServices ? 2 : 1); ++round) {
                for (const Control &target : targets) {
                    pointer.click(target.visible.center());
                    pause(clickPaceMs);
                    const Stretch press = Stretch::taken(hook);
                    print(press, QString(), u"  " + target.name + (round > 0 ? u" (again)" : u""));
                    presses.add(press);
                }
            }
            if (last) {
                pressed = targets.size();
            } else {
                pause(300);
                presses.add(Stretch::taken(hook));
            }
        }
        pause(card.reachesServices ? runOutMs : settleMs);
        presses.add(Stretch::taken(hook));
        report(presses, module, QStringLiteral("press %1").arg(pressed), worst);
        tour.add(presses);
    }
    std::printf("whole tour: p50 %.1f ms, p99 %.1f ms, max %.1f ms, %lld ticks over 50 ms, %lld over 100 ms\n",
                tour.at(0.5), tour.at(0.99), tour.max(), static_cast<long long>(tour.over(50)),
                static_cast<long long>(tour.over(100)));
    std::printf("worst of the tour: p99 %.1f ms, max %.1f ms\n", worst.p99, worst.max);

    for (QProcess *process : {&amvo, &holder}) {
        ::kill(pid_t(process->processId()), SIGTERM);
        if (!process->waitForFinished(20000))
            process->kill();
    }
    return 0;
}
