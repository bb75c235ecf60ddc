#include "app/AppDelegate.h"
#include "app/RailShell.h"
#include "cards/ModuleCards.h"
#include "kit/KitLook.h"
#include "theme/TovikInterfaceFont.h"
#include "state/AppState.h"
#include "platform/linux/BusConnectionWarmUp.h"
#include "platform/linux/FontconfigWarmUp.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/linux/X11ClipboardHandover.h"

#include "BuildInfo.h"

#ifdef AMVO_TEST_HOOKS
#include "app/AppDelegateTestHookHost.h"
#include "testhook/TestControlHook.h"
#endif
#ifdef AMVO_UPDATER
#include "platform/linux/FeedUpdater.h"
#endif

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QSessionManager>

namespace {

int runApplication(int argc, char *argv[])
{
    // The interface faces are registered before the first text is drawn,
    // and the font system's first use reads its configuration; the
    // platform's first use of a bus waits for its connection. Both run while
    // the application connects to the display. The buses come first: where
    // opening them forks, no other thread may run yet.
    BusConnectionWarmUp buses;
    FontconfigWarmUp fontconfig;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Amvo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Amvo"));
    QApplication::setDesktopFileName(QString::fromLatin1(BuildInfo::desktopEntry));
    // No main window: closing settings or the tour leaves the rail running.
    QApplication::setQuitOnLastWindowClosed(false);

    // Signals end the application through the same path as quitting. Set up
    // before anything else, so that a signal that arrives during launch
    // waits for the event loop and then terminates in order.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &application, [] {
        // A modal alert (the one launch shows when it cannot start safely)
        // runs a loop of its own and refuses to close without its button;
        // a logout must not wait for the user to click it.
        while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->done(QDialog::Rejected);
            if (QApplication::activeModalWidget() == dialog)
                break;
        }
        QCoreApplication::quit();
    });

    // The faces register on the font worker while the platform is made.
    fontconfig.then([] { TovikInterfaceFont::registerFaces(); });
    LinuxPlatform platform;
    buses.finish();
    // The stock controls of every window follow the look from the start.
    KitLook look(platform.ports().appearance);
    ModuleCards::install([&platform] { platform.openNotesFolder(); });
    AppDelegate::Options options;
#ifdef AMVO_UPDATER
    options.updaterFactory = [&platform](const TovikUpdateConfiguration &configuration) -> std::unique_ptr<Updater> {
        const PlatformPorts &ports = platform.ports();
        FeedUpdater::Options updaterOptions;
#ifdef AMVO_TEST_HOOKS
        // A test's loopback feed is signed by an authority of its own.
        if (const QString authority = qEnvironmentVariable("AMVO_TEST_UPDATE_AUTHORITY"); !authority.isEmpty())
            updaterOptions.network.extraAuthorities = QSslCertificate::fromPath(authority);
#endif
        return FeedUpdater::make(configuration.feedURL, configuration.publicKey, *ports.preferences, *ports.clock,
                                 *ports.urlOpener, std::move(updaterOptions));
    };
#endif
    AppDelegate delegate(platform.ports(), std::move(options));
    delegate.setRailPanelSetFactory([](AppState &state, const PlatformPorts &ports) -> std::unique_ptr<RailPanelSet> {
        return std::make_unique<RailShell>(state, ports);
    });

    // The toolkit's accessibility bridge is made when a widget first changes,
    // and asks the session bus and the display for the accessibility bus as
    // it is made: asked for here, while the worker may still be registering
    // the faces, rather than inside the rail's first show.
    QAccessible::isActive();
    // The launch waits for the faces only where it first needs them, so the
    // worker registers them while the launch reads the records. Whatever
    // the outcome, the worker is done before the toolkit can go.
    const AppDelegate::LaunchOutcome outcome = delegate.applicationDidFinishLaunching();
    fontconfig.finish();
    switch (outcome) {
    case AppDelegate::LaunchOutcome::started: break;
    case AppDelegate::LaunchOutcome::alreadyRunning: return 0;
    case AppDelegate::LaunchOutcome::lockFailed: return 1;
    }
    // Whatever a service on the bus or a clipboard holder does, a signal
    // ends the running application within the grace.
    terminationSignals.armGrace();

#ifdef AMVO_TEST_HOOKS
    AppDelegateTestHookHost testHookHost(delegate);
    const std::unique_ptr<TestControlHook> testHook = TestControlHook::fromEnvironment(testHookHost);
#endif

    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    // Logging out: the session manager asks for data to be saved first and
    // may end the process without a regular quit.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate, [&delegate](QSessionManager &) {
        if (AppState *state = delegate.state())
            state->persistBeforeQuit();
    });
    const int exitCode = QApplication::exec();
    // The records were saved as the loop ended; the teardown of the
    // delegate, the platform and the toolkit that follows is held to the
    // same grace as a signal's, however the program was quit.
    terminationSignals.armTeardownGrace();
    // The toolkit offers a clipboard the program holds to the desktop's
    // clipboard manager in its teardown and waits seconds for one that
    // never takes it: offered here first, for a short while.
    X11ClipboardHandover::handOver();
    return exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    const int exitCode = runApplication(argc, argv);
    // The toolkit is gone, and with it the last wait on another client.
    TerminationSignals::endGrace();
    return exitCode;
}
