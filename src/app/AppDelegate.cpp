/*
 * Takes the application from launch to quit: it claims the single-instance lock, builds the shared
 * state, sets font and text direction, then brings up the rail, the tray menus and the signal
 * connections. Tray actions and application-wide requests end here and are turned into calls on
 * the state, the rail panels or the two windows. The lock must be held before the state exists,
 * and most handlers do nothing without that state. Termination runs once, saves first and gives
 * the lock back last.
 */
#include "AppDelegate.h"

#include "KeepAwakeStatusItem.h"
#include "StatusMenu.h"
#include "StatusMenuValidation.h"
#include "theme/TovikFontLoader.h"
#include "theme/TovikInterfaceFont.h"
#include "core/AppRequests.h"
#include "state/AppState.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "platform/SystemAppearance.h"
#include "platform/SystemWakeMonitor.h"
#include "services/KeepAwakeManager.h"
#include "settings/OnboardingView.h"
#include "settings/SettingsView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <cerrno>

using namespace std::chrono_literals;

namespace {

// The box is modal, so a launch that fails on the lock returns its outcome only after the user has
// dismissed the message.
void showMessageBox(const QString &message, const QString &information)
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    alert.setText(message);
    alert.setInformativeText(information);
    alert.exec();
}

// A titled, closable, minimisable window of a fixed size around one view,
// centred on the main screen. Closing only hides it.
QWidget *makeWindow(const QString &title, QSize size, QWidget *content)
{
    // CustomizeWindowHint drops the default decorations, so only the buttons listed here appear;
    // there is no maximise button, as the size is fixed.
    auto *window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                            | Qt::WindowCloseButtonHint);
    window->setWindowTitle(title);
    window->setFixedSize(size);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the window the parent of the content, so deleting the window deletes the
    // view too. The window itself has no parent and belongs to the caller.
    layout->addWidget(content);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a free area of 1920 by 1080 at the origin the centre is (959, 539), so a window of
        // 860 by 640 goes to (529, 219).
        window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    return window;
}

// Serves new windows and ones hidden by closing alike. Showing comes first, because a hidden
// window cannot be activated.
void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

AppDelegate::AppDelegate(const PlatformPorts &ports, Options options, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_options(std::move(options))
    , m_singleInstanceLock(m_options.lockPath.value_or(SingleInstanceLock::defaultPath()),
                           m_options.lockStandInPath.value_or(
                               m_options.lockPath ? QString() : SingleInstanceLock::runtimePath()))
{
    // Filled in once here, so the launch can call the alert without testing for an empty function.
    if (!m_options.showAlert)
        m_options.showAlert = showMessageBox;
}

AppDelegate::~AppDelegate()
{
    // A launch that was refused has nothing to save or stop. After a regular quit this second call
    // returns at once.
    if (m_hasLaunched)
        applicationWillTerminate();
    // The windows have no parent, and the settings view was given references to the state and the
    // update controller, so both windows go before the members are destroyed.
    delete m_settingsWindow.data();
    delete m_onboardingWindow.data();
}

// Built on first use and then kept; the configuration and the factory in the options are read only
// that once.
TovikUpdateController &AppDelegate::updateController()
{
    if (!m_updateController)
        m_updateController = std::make_unique<TovikUpdateController>(
            m_options.updateConfiguration ? m_options.updateConfiguration : TovikUpdateController::updateConfiguration(),
            m_options.updaterFactory);
    return *m_updateController;
}

AppDelegate::LaunchOutcome AppDelegate::applicationDidFinishLaunching()
{
    // The lock alone tells whether another copy runs: it is per user, and
    // the desktop keeps no list of running applications by identifier.
    const SingleInstanceLock::Result lock = m_singleInstanceLock.acquire();
    // Another running copy is no error: this one leaves without an alert and before it has created
    // any state.
    if (lock.status == SingleInstanceLock::Status::heldElsewhere)
        return LaunchOutcome::alreadyRunning;
    if (lock.status == SingleInstanceLock::Status::failed) {
        // The title as it stands; what to do about it in the interface's
        // language, as the settings are read by now.
        m_options.showAlert(lockFailureMessage, lockFailureInformation(lock));
        return LaunchOutcome::lockFailed;
    }

    m_state = std::make_unique<AppState>(m_ports, m_options.storeDirectory);
    // Created now because validating a menu item only looks at an existing controller and never
    // makes one; until then updates would count as not configured.
    updateController();
    // Before the first window: every view keeps this face for its texts.
    // The faces it names may still be registering on the font worker; the
    // collapsed rail draws no text, so they are waited for once it is on
    // its way. The language is read once, at launch, as the direction is.
    const QString language = L10n::effectiveLanguageCode();
    QApplication::setFont(TovikInterfaceFont::font(language));
    QGuiApplication::setLayoutDirection(language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
    m_hasLaunched = true;
    startTovikExperience();
    return LaunchOutcome::started;
}

QString AppDelegate::lockFailureInformation(const SingleInstanceLock::Result &failure)
{
    const QString path = QDir::toNativeSeparators(failure.path);
    // An empty path means no file was even tried, so there is no name to show and this case is
    // tested first.
    if (failure.path.isEmpty())
        return L10n::text(QStringLiteral("lock.noFolder"),
                          QStringLiteral("Amvo found no folder of its own to keep its lock file in: the data "
                                         "folder and the runtime folder are missing or not private."));
    // A link, a folder or a pipe where the file should be, or another
    // user's file: someone may have put it there.
    if (failure.notOwnFile || failure.error == ELOOP || failure.error == EISDIR)
        return L10n::format(QStringLiteral("lock.notOwnFile"),
                            QStringLiteral("The lock file %@ is not a regular file of yours. Move it away and start "
                                           "Amvo again."),
                            {path});
    // Any other error names the containing folder and the system's reason: for
    // /run/user/1000/x.lock and EACCES, the text names /run/user/1000 and the message for denied
    // permission.
    return L10n::format(QStringLiteral("lock.cannotUse"),
                        QStringLiteral("Amvo cannot keep its lock file in the folder %@: %@."),
                        {QDir::toNativeSeparators(QFileInfo(failure.path).absolutePath()),
                         qt_error_string(failure.error)});
}

void AppDelegate::createStatusItems()
{
    // Both tray items share these two callbacks, so an action behaves the same from either menu.
    // The state must exist by now, as its keep-awake manager is handed over below.
    const auto trigger = [this](StatusMenuAction action) { perform(action); };
    const auto validate = [this](StatusMenuAction action) { return validateMenuItem(action); };
    m_statusMenu = std::make_unique<StatusMenu>(trigger, validate);
    m_awakeStatusItem = std::make_unique<KeepAwakeStatusItem>(m_state->keepAwakeManager(), *m_ports.clock, trigger,
                                                              validate);
}

void AppDelegate::startTovikExperience()
{
    // The rail is optional: without a factory, or when it returns null, the rest still runs, which
    // is why each use of m_railPanels tests it.
    if (m_railPanelSetFactory) {
        m_railPanels = m_railPanelSetFactory(*m_state, m_ports);
        if (m_railPanels)
            m_railPanels->createRailWindows();
    }
    // The collapsed rail is on its way to the screen by now: what it does
    // not show comes after it. The interface faces are there before any
    // text is measured or drawn: a text measured before would keep the
    // fallback face this thread resolved for it. The handwritten faces are
    // only the cards' (built on the first open), and the tray's menu draws
    // its symbols.
    TovikInterfaceFont::registerFaces();
    TovikFontLoader::registerFont(QStringLiteral("EduNSWACTCursive"), QStringLiteral("ttf"));
    TovikFontLoader::registerFont(QStringLiteral("PlaypenSansArabic-Variable"), QStringLiteral("ttf"));
    createStatusItems();

    // Each connection is kept in m_observers so that termination can cut them all before the
    // panels are shut down.
    AppRequests &requests = AppRequests::instance();
    m_observers.append(connect(&requests, &AppRequests::showTovikSettings, this, &AppDelegate::showSettingsWindow));
    m_observers.append(
        connect(&requests, &AppRequests::showTovikOnboarding, this, &AppDelegate::showOnboardingWindow));
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // A screen plugged in later needs its own geometry connections; the loop below covers only
        // those present at launch.
        m_observers.append(connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            observeScreen(screen);
            handleScreenParametersChanged();
        }));
        m_observers.append(connect(application, &QGuiApplication::screenRemoved, this,
                                   &AppDelegate::handleScreenParametersChanged));
        m_observers.append(connect(application, &QGuiApplication::primaryScreenChanged, this,
                                   &AppDelegate::handleScreenParametersChanged));
        for (QScreen *screen : QGuiApplication::screens())
            observeScreen(screen);
    }
    if (m_ports.systemWake)
        m_observers.append(connect(m_ports.systemWake, &SystemWakeMonitor::didWake, this, &AppDelegate::handleSystemWake));

    // Started after the connections are made, so a request raised during the start already has its
    // listener.
    m_state->start();

    // The pending work is kept so that a quit within the 700 ms cancels it and no window opens
    // during shutdown.
    if (!m_ports.preferences->boolean(onboardingCompletedKey))
        m_onboardingWork = m_ports.clock->after(700ms, [this] { showOnboardingWindow(); });
}

// Called once per screen. When a screen goes away Qt drops its connections; the handles left in
// the list do no harm when disconnected later.
void AppDelegate::observeScreen(QScreen *screen)
{
    m_observers.append(
        connect(screen, &QScreen::geometryChanged, this, &AppDelegate::handleScreenParametersChanged));
    m_observers.append(
        connect(screen, &QScreen::availableGeometryChanged, this, &AppDelegate::handleScreenParametersChanged));
}

void AppDelegate::handleScreenParametersChanged()
{
    if (m_railPanels)
        m_railPanels->handleScreenParametersChanged();
}

void AppDelegate::handleSystemWake()
{
    if (!m_state)
        return;
    // The state is refreshed first, even without a rail; the windows are then reconciled, and
    // hover is re-evaluated only if tracking had begun.
    m_state->refreshAfterSystemWake();
    if (!m_railPanels)
        return;
    m_railPanels->reconcileRailWindows(false);
    if (m_railPanels->isHoverTrackingStarted())
        m_railPanels->requestHoverUpdate();
}

void AppDelegate::removeObservers()
{
    for (const QMetaObject::Connection &observer : std::as_const(m_observers))
        disconnect(observer);
    m_observers.clear();
}

void AppDelegate::applicationWillTerminate()
{
    if (m_hasTerminated)
        return;
    // Set before the work starts, so a call that arrives during it returns at once.
    m_hasTerminated = true;

    // The one wait on the disk the interface makes, and a bounded one.
    if (m_state)
        m_state->persistBeforeQuit();
    m_ports.preferences->flush();
    // From here no screen change or wake signal can reach the panels while they are being stopped.
    removeObservers();
    m_onboardingWork.cancel();
    if (m_railPanels) {
        m_railPanels->stopHoverTracking();
        m_railPanels->cancelPendingFrameUpdates();
    }
    if (m_awakeStatusItem)
        m_awakeStatusItem->detach();
    if (m_state)
        m_state->keepAwakeManager().stop(true);
    if (m_railPanels)
        m_railPanels->cancelPendingHideAndHold();
    // Released last, so that another copy cannot take the lock while this one is still saving or
    // stopping.
    m_singleInstanceLock.release();
}

// MARK: Tray menus

bool AppDelegate::validateMenuItem(StatusMenuAction action) const
{
    // Before the state exists the decision is made without a context.
    if (!m_state)
        return StatusMenuValidation::isEnabled(action, std::nullopt);
    StatusMenuContext context;
    context.visibleModules = m_state->visibleRailModules();
    context.keepAwakeActive = m_state->keepAwakeManager().isActive();
    context.updatesConfigured = m_updateController && m_updateController->isConfigured();
    return StatusMenuValidation::isEnabled(action, context);
}

void AppDelegate::perform(StatusMenuAction action)
{
    if (!m_state)
        return;
    switch (action) {
    case StatusMenuAction::showTovik: showTovik(std::nullopt, true); break;
    case StatusMenuAction::openAgenda: showTovik(RailModule::calendar, true); break;
    // Capture, file tray and clipboard share one module, so all three entries open the same place.
    case StatusMenuAction::openCapture:
    case StatusMenuAction::openFileTray:
    case StatusMenuAction::openClipboard: showTovik(RailModule::fileTray, true); break;
    case StatusMenuAction::openNowPlaying: showTovik(RailModule::nowPlaying, true); break;
    case StatusMenuAction::showSettings: showSettingsWindow(); break;
    case StatusMenuAction::checkForUpdates:
        // Without an updater the check is skipped, but the change is still announced and the
        // updates page still opens.
        if (Updater *updater = updateController().updaterController())
            updater->checkForUpdates();
        updateController().announceChange();
        showUpdatesPage();
        break;
    case StatusMenuAction::quit: QCoreApplication::quit(); break;
    case StatusMenuAction::stopAwake: m_state->keepAwakeManager().stop(false); break;
    case StatusMenuAction::renewAwake: {
        KeepAwakeManager &manager = m_state->keepAwakeManager();
        // Renewing starts again with the configured duration, not with what was left of the
        // current run.
        manager.start(manager.configuredDuration());
        break;
    }
    case StatusMenuAction::openAwake: showTovik(RailModule::keepAwake, true); break;
    }
}

// Needs the state, which the caller has to check. The hold is requested first, then the rail
// windows are brought to the front, and only then is the content opened. Without a module the
// panel just expands.
void AppDelegate::showTovik(std::optional<RailModule> module, bool holdOpen)
{
    if (holdOpen && m_railPanels)
        m_railPanels->holdStatusMenuOpenBriefly();
    if (m_railPanels) {
        // Only in the active-display mode are the windows reconciled before being shown.
        if (m_state->railDisplayMode() == RailDisplayMode::activeDisplay)
            m_railPanels->reconcileRailWindows(false);
        m_railPanels->orderFrontRailWindows();
    }
    if (module)
        m_state->openModule(*module);
    else
        m_state->expandPanel();
}

// MARK: Windows

void AppDelegate::showSettingsWindow()
{
    if (!m_state)
        return;
    // Closing only hides the window, so the existing one is reused and its view stays as the user
    // left it.
    if (m_settingsWindow) {
        bringToFront(m_settingsWindow);
        return;
    }
    auto *content = new SettingsView(*m_state, updateController());
    m_settingsWindow = makeWindow(L10n::text(QStringLiteral("Amvo Settings"), QStringLiteral("Amvo Settings")),
                                  QSize(860, 640), content);
    bringToFront(m_settingsWindow);
}

void AppDelegate::showUpdatesPage()
{
    showSettingsWindow();
    // No window exists when the state is missing, so the lookup has to allow for null.
    if (auto *view = m_settingsWindow ? m_settingsWindow->findChild<SettingsView *>() : nullptr)
        view->setSelectedPage(TovikSettingsPage::updates);
}

void AppDelegate::showOnboardingWindow()
{
    if (m_onboardingWindow) {
        bringToFront(m_onboardingWindow);
        return;
    }
    // Once the tour is finished the window is no longer tracked and may briefly outlive this
    // object; the guarded pointer then turns the callback into a no-op.
    QPointer<AppDelegate> self(this);
    auto *content = new OnboardingView([self] {
        if (self)
            self->finishOnboarding();
    });
    // Asked through a function, so the current setting can be read at each call; without an
    // appearance port motion is not reduced.
    content->setReducesMotion([appearance = m_ports.appearance] {
        return appearance && appearance->prefersReducedMotion();
    });
    m_onboardingWindow = makeWindow(L10n::text(QStringLiteral("Welcome to Amvo"), QStringLiteral("Welcome to Amvo")),
                                    QSize(520, 520), content);
    bringToFront(m_onboardingWindow);
}

void AppDelegate::finishOnboarding()
{
    m_ports.preferences->setValue(onboardingCompletedKey, true);
    if (QWidget *window = m_onboardingWindow.data()) {
        // Forgotten before it closes, so a new request for the tour builds a fresh window instead
        // of raising one that is about to be deleted.
        m_onboardingWindow.clear();
        window->close();
        // The tour may still be inside the click that finished it.
        window->deleteLater();
    }
}
