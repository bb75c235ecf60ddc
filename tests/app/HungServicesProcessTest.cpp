// The real program among what a careless or hostile desktop hands it: the
// services it talks to over D-Bus owning their names and never answering
// (UPower, logind and the power profiles daemon on the system bus; KDE
// Connect, a media player, the notification server and the desktop portal
// on the session bus), and a home whose clipboard offers a huge picture,
// whose File Tray holds a named pipe, a sparse gigabyte and hundreds of
// files, and whose calendars folder is a named pipe. Opening every card and
// pressing its buttons never holds the event loop up, neither while calls
// wait nor when they run out. Likewise beside a KDE Connect peer that names
// 200,000 devices, and a clipboard holder that never answers; nor does
// quitting wait on a clipboard manager that never takes the clipboard.
#include "Slowdown.h"
#include "../platform/linux/BusServiceThread.h"
#include "../platform/linux/CrowdedKdeConnectDaemon.h"
#include "CardTour.h"
#include "HostileHome.h"
#include "SeededHome.h"
#include "TestHookClient.h"
#include "WaitFor.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

using namespace CardTour;

// A call that waits for its answer holds the loop for its whole timeout
// (2 s at the least, for the media player and UPower); the bound leaves
// room for a sanitised build on two loaded cores and still catches one such
// wait. The bench reports the figures of a quiet machine.
constexpr double lateLimitMs = 1800.0;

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
        for (QProcess *process : {program.get(), clipboardHolder.get()}) {
            if (process && process->state() == QProcess::Running) {
                ::kill(pid_t(process->processId()), SIGTERM);
                if (!process->waitForFinished(scaledMs(20000)))
                    process->kill();
            }
        }
    }

    QString runtime() const { return home.path() + u"/run"; }

    // A bare home unless the environment names another.
    void start(std::optional<QProcessEnvironment> seeded = std::nullopt)
    {
        program = std::make_unique<QProcess>();
        QProcessEnvironment environment = seeded.value_or(QProcessEnvironment::systemEnvironment());
        if (!seeded) {
            environment.insert(QStringLiteral("HOME"), home.path());
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
            environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + u"/data");
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + u"/config");
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + u"/cache");
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("AMVO_TEST_HOOK"), runtime() + u"/hook");
        warmMediaRegistry(environment);
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedChannels);
        program->start(QStringLiteral(AMVO_BINARY), {});
        ASSERT_TRUE(program->waitForStarted(scaledMs(10000)));
        ASSERT_TRUE(hook.connect(30000));
        // A first run shows the tour; it is not what this test looks at.
        hook.command(QStringLiteral("closeTour"));
    }

    // A desktop's media framework has scanned its plugins long before;
    // a fresh home's has not, and the first sound would scan them (seconds
    // of work on the sound thread, taken from the tour's cores, which this
    // test does not look at). Scanned here, into the program's cache, as a
    // user's is.
    static void warmMediaRegistry(const QProcessEnvironment &environment)
    {
        QProcess inspect;
        inspect.setProcessEnvironment(environment);
        inspect.setStandardOutputFile(QProcess::nullDevice());
        inspect.setStandardErrorFile(QProcess::nullDevice());
        inspect.start(QStringLiteral("gst-inspect-1.0"), {QStringLiteral("coreelements")});
        ASSERT_TRUE(inspect.waitForStarted(scaledMs(10000))) << "gst-inspect-1.0 is needed (scripts/setup installs it)";
        ASSERT_TRUE(inspect.waitForFinished(scaledMs(120000)));
    }

    // Another client on the X server takes the clipboard and offers the
    // picture's bytes as PNG for as long as it holds it.
    void offerOnClipboard(const QString &png)
    {
        clipboardHolder = std::make_unique<QProcess>();
        clipboardHolder->setProcessChannelMode(QProcess::ForwardedChannels);
        // Quiet keeps it in the foreground, so it is ours to end.
        clipboardHolder->start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                         QStringLiteral("clipboard"), QStringLiteral("-t"),
                                                         QStringLiteral("image/png"), QStringLiteral("-i"), png});
        ASSERT_TRUE(clipboardHolder->waitForStarted(scaledMs(10000))) << "xclip is needed (scripts/setup installs it)";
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

    // The event loop's lateness since the last look, printed; bounded when
    // asked.
    void expectPrompt(const QString &what, bool bounded)
    {
        const QJsonObject figures = hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}})
                                        .value_or(QJsonObject{{QStringLiteral("maxMs"), 1e9}});
        const double p99 = figures.value(QStringLiteral("p99Ms")).toDouble();
        const double max = figures.value(QStringLiteral("maxMs")).toDouble();
        std::printf("%-34s ticks %5d  p50 %6.1f ms  p99 %6.1f ms  max %7.1f ms\n", qPrintable(what),
                    figures.value(QStringLiteral("ticks")).toInt(), figures.value(QStringLiteral("p50Ms")).toDouble(),
                    p99, max);
        worstP99 = std::max(worstP99, p99);
        worstMax = std::max(worstMax, max);
        if (bounded) {
            EXPECT_LE(max, lateLimitMs) << qPrintable(what);
        }
    }

    // The rail's controls that match, the pointer kept over the card's
    // last control so the rail stays; none when the card shows none.
    QList<QRect> railControls(const Match &matches)
    {
        QList<QRect> found;
        waitFor([&] {
            const std::optional<QJsonObject> tree = hook.command(QStringLiteral("tree"));
            const QList<QRect> all = tree ? controls(*tree, [](const QJsonObject &) { return true; }) : QList<QRect>();
            if (!all.isEmpty())
                pointer.move(all.last().center());
            found = tree ? controls(*tree, matches) : QList<QRect>();
            return !all.isEmpty() && !found.isEmpty();
        },
                3000);
        return found;
    }

    // Opens every card and presses its buttons (see Card). Every figure is
    // printed; the presses of the bounded cards are held to the limit: a
    // call or a read that waits holds the loop for seconds. Drawing and
    // laying out a card is slow under the sanitisers on a loaded machine,
    // and is what the bench measures on a release build.
    void tour(const QSet<QString> &mustPress, const QSet<QString> &bounded)
    {
        for (const Card &card : everyCard()) {
            const QString module = QString::fromLatin1(card.module);
            hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});
            EXPECT_TRUE(hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), module}}).has_value());
            spin(settleMs);
            expectPrompt(u"open " + module, false);
            qsizetype pressed = 0;
            for (std::size_t stage = 0; stage < card.presses.size(); ++stage) {
                const QList<QRect> buttons = railControls(card.presses[stage]);
                const bool last = stage + 1 == card.presses.size();
                // The tree is not what is measured: looked at, then reset.
                hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});
                // At a person's pace; a button that reaches a service
                // twice, the second press while the first may still wait.
                for (int round = 0; round < (last && card.reachesServices ? 2 : 1); ++round) {
                    for (const QRect &button : buttons) {
                        pointer.click(button.center());
                        waitFor([] { return false; }, clickPaceMs);
                    }
                }
                if (last)
                    pressed = buttons.size();
                else
                    spin(300);
            }
            EXPECT_TRUE(pressed > 0 || !mustPress.contains(module)) << card.module << " showed none of its buttons";
            spin(card.reachesServices && servicesHang ? runOutMs : settleMs);
            expectPrompt(QStringLiteral("press %1 buttons of %2").arg(pressed).arg(module), bounded.contains(module));
        }
        std::printf("worst of the tour: p99 %.1f ms, max %.1f ms\n", worstP99, worstMax);
    }

    // UPower, logind and the power profiles daemon on the system bus; KDE
    // Connect, a media player, the notification server and the desktop
    // portal on the session bus: all own their names and never answer.
    void hangServices()
    {
        power = system.serveSilently(system.connect(
            {QStringLiteral("org.freedesktop.UPower"), QStringLiteral("net.hadess.PowerProfiles")}));
        logind = system.serveSilently(system.connect({QStringLiteral("org.freedesktop.login1")}));
        session.serveSilently(session.connect({QStringLiteral("org.kde.kdeconnect")}));
        session.serveSilently(session.connect({QStringLiteral("org.mpris.MediaPlayer2.hung")}));
        session.serveSilently(session.connect(
            {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("org.freedesktop.portal.Desktop")}));
        servicesHang = true;
    }

    QTemporaryDir home;
    Pointer pointer;
    TestHookClient hook{runtime() + u"/hook"};
    std::unique_ptr<QProcess> program;
    std::unique_ptr<QProcess> clipboardHolder;
    BusServiceThread system{QDBusConnection::SystemBus};
    BusServiceThread session;
    SilentBusObject *power = nullptr;
    SilentBusObject *logind = nullptr;
    bool servicesHang = false;
    double worstP99 = 0;
    double worstMax = 0;
};

} // namespace

TEST_F(HungServicesProcessTest, CardsAndTheirButtonsNeverWaitOnAServiceThatDoesNotAnswer)
{
    hangServices();
    const QString held = home.path() + u"/report.pdf";
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();

    start();
    ASSERT_TRUE(hook.command(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), QJsonArray{held}}}).has_value());

    const QSet<QString> reachingServices{QStringLiteral("keepAwake"), QStringLiteral("fileTray"),
                                         QStringLiteral("wallpapers"), QStringLiteral("nowPlaying")};
    tour({QStringLiteral("keepAwake"), QStringLiteral("fileTray"), QStringLiteral("nowPlaying")}, reachingServices);

    // The services were asked, so their silence was met.
    EXPECT_GT(power->calls.load(), 0);
    EXPECT_GT(logind->calls.load(), 0);
}

TEST_F(HungServicesProcessTest, CardsAndTheirButtonsNeverWaitOnHostileFilesOrAHugeClipboard)
{
    hangServices();
    SeededHome seeded(home.path());
    ASSERT_TRUE(seeded.write({}));
    HostileHome hostile(home.path(), seeded.calendars());
    ASSERT_TRUE(hostile.write()) << qPrintable(hostile.error());
    offerOnClipboard(hostile.hugePicture());

    start(seeded.environment());
    QJsonArray tray;
    for (const QString &path : seeded.heldFiles() + hostile.trayFiles())
        tray.append(path);
    const std::optional<QJsonObject> held =
        hook.command(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), tray}}, 30000);
    ASSERT_TRUE(held.has_value()) << qPrintable(hook.lastError());
    // The tray keeps the latest files it is handed, the sparse one among
    // them, and never a pipe.
    std::printf("the tray holds %d of %lld\n", held->value(QStringLiteral("held")).toInt(),
                static_cast<long long>(tray.size()));
    EXPECT_GT(held->value(QStringLiteral("held")).toInt(), 1);

    // The files are the File Tray's; the pipe for a calendars folder and the
    // huge picture are read as the program starts and would leave it
    // deaf, which the last look shows. This home saves a radio station,
    // whose player, like the loops', opens on the sound thread.
    tour({QStringLiteral("fileTray"), QStringLiteral("nowPlaying")},
         {QStringLiteral("keepAwake"), QStringLiteral("fileTray"), QStringLiteral("nowPlaying")});

    // Still answering after the whole tour.
    EXPECT_TRUE(hook.command(QStringLiteral("ping")).has_value());
    EXPECT_EQ(program->state(), QProcess::Running);
}

TEST_F(HungServicesProcessTest, APeerNamingAHugeCrowdOfDevicesNeitherHoldsUpTheRailNorQuitting)
{
    // Every device it names is reachable and answers at once.
    constexpr int crowdSize = 200000;
    constexpr int firstDevices = 64;
    CrowdedKdeConnectDaemon *crowd =
        session.serveVirtually(session.connect({QStringLiteral("org.kde.kdeconnect")}),
                               QStringLiteral("/modules/kdeconnect"), std::make_unique<CrowdedKdeConnectDaemon>(crowdSize));
    const QString held = home.path() + u"/report.pdf";
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();

    start();
    ASSERT_TRUE(hook.command(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), QJsonArray{held}}}).has_value());
    ASSERT_TRUE(hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), QStringLiteral("fileTray")}})
                    .has_value());
    spin(settleMs);
    const QList<QRect> share = railControls(withText(QStringLiteral("Share with KDE Connect")));
    ASSERT_FALSE(share.isEmpty());
    hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});
    pointer.click(share.first().center());
    // The list, then the names of the first devices only.
    EXPECT_TRUE(waitFor([crowd] { return crowd->nameCalls.load() >= firstDevices; }, 30000));
    spin(settleMs);
    expectPrompt(QStringLiteral("share among 200000 devices"), true);
    EXPECT_EQ(crowd->calls.load(), firstDevices + 1);

    EXPECT_TRUE(hook.command(QStringLiteral("collapse")).has_value());
    spin(settleMs);
    expectPrompt(QStringLiteral("fold after sharing"), true);

    QElapsedTimer quitting;
    quitting.start();
    ::kill(pid_t(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(scaledMs(10000)));
    std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(quitting.elapsed()));
    // The grace of 2 s runs by the clock; the moment after it stretches
    // on a busy machine.
    EXPECT_LT(quitting.elapsed(), 2000 + scaledMs(1000));
    // Through the quit path, not cut short.
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
}

TEST_F(HungServicesProcessTest, AFrozenClipboardHolderNeverHoldsUpAnOpenOrAFold)
{
    // Takes the clipboard and never answers a request for it.
    xcb_connection_t *holder = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(holder));
    const xcb_window_t window = xcb_generate_id(holder);
    xcb_create_window(holder, XCB_COPY_FROM_PARENT, window, xcb_setup_roots_iterator(xcb_get_setup(holder)).data->root,
                      0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "CLIPBOARD";
    xcb_intern_atom_reply_t *clipboard =
        xcb_intern_atom_reply(holder, xcb_intern_atom(holder, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(clipboard, nullptr);
    const xcb_atom_t clipboardAtom = clipboard->atom;
    std::free(clipboard);

    // Each round it takes the clipboard anew, as an application copying
    // again would, and the program reads it while the rail opens and folds
    // (the read waits for an answer that never comes). Opening draws a card,
    // which is slow under the sanitisers and measured by the bench.
    start();
    for (int round = 0; round < 6; ++round) {
        xcb_set_selection_owner(holder, window, clipboardAtom, XCB_CURRENT_TIME);
        xcb_flush(holder);
        spin(200);
        for (const char *module : {"links", "fileTray"}) {
            hook.command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});
            EXPECT_TRUE(hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), QLatin1String(module)}})
                            .has_value());
            spin(settleMs);
            expectPrompt(QStringLiteral("open %1, round %2").arg(QLatin1String(module)).arg(round), false);
            EXPECT_TRUE(hook.command(QStringLiteral("collapse")).has_value());
            spin(settleMs);
            expectPrompt(QStringLiteral("fold %1, round %2").arg(QLatin1String(module)).arg(round), true);
        }
    }
    xcb_disconnect(holder);
}

TEST_F(HungServicesProcessTest, AFrozenClipboardManagerNeverHoldsUpQuitting)
{
    // A clipboard manager that never takes what it is offered. A program
    // that quits holding the clipboard offers it to the manager, and the
    // toolkit waits for the manager to take it.
    xcb_connection_t *manager = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(manager));
    const xcb_window_t window = xcb_generate_id(manager);
    xcb_create_window(manager, XCB_COPY_FROM_PARENT, window,
                      xcb_setup_roots_iterator(xcb_get_setup(manager)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto atom = [manager](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(manager, xcb_intern_atom(manager, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    xcb_set_selection_owner(manager, window, atom("CLIPBOARD_MANAGER"), XCB_CURRENT_TIME);
    xcb_flush(manager);

    start();
    ASSERT_TRUE(hook.command(QStringLiteral("copyText"), {{QStringLiteral("text"), QStringLiteral("https://example.org/")}})
                    .has_value());
    const auto programHoldsTheClipboard = [&] {
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(manager, xcb_get_selection_owner(manager, clipboard), nullptr);
        const bool held = reply && reply->owner != XCB_WINDOW_NONE && reply->owner != window;
        std::free(reply);
        return held;
    };
    ASSERT_TRUE(waitFor(programHoldsTheClipboard, 10000));

    QElapsedTimer quitting;
    quitting.start();
    EXPECT_TRUE(hook.command(QStringLiteral("quit")).has_value());
    ASSERT_TRUE(program->waitForFinished(scaledMs(20000)));
    std::printf("ended %lld ms after quitting\n", static_cast<long long>(quitting.elapsed()));
    // The toolkit alone would wait five seconds for the manager.
    EXPECT_LT(quitting.elapsed(), 2000 + scaledMs(2000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    // The program offered the clipboard once, waited a short while, and let
    // it go: the toolkit found nothing to offer (into its own property) and
    // nothing to wait for.
    QList<xcb_atom_t> offeredInto;
    const xcb_atom_t saveTargets = atom("SAVE_TARGETS");
    while (xcb_generic_event_t *event = xcb_poll_for_event(manager)) {
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        if ((event->response_type & ~0x80) == XCB_SELECTION_REQUEST && request->target == saveTargets)
            offeredInto.append(request->property);
        std::free(event);
    }
    EXPECT_EQ(offeredInto.size(), 1);
    EXPECT_FALSE(offeredInto.contains(atom("_QT_SELECTION")));
    // Nothing is lost: the records were saved before the teardown began.
    for (const char *record : {"links", "clipboardItems", "pomodoro", "prayerSettings"})
        EXPECT_TRUE(QFile::exists(home.path() + u"/data/Amvo/" + QLatin1StringView(record) + u".json")) << record;
    xcb_disconnect(manager);
}
