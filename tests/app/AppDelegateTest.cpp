/*
 * Drives the application's delegate through launch, menu choices, windows and termination inside
 * the test process, with fake platform ports and a temporary folder in place of the user's. Each
 * fixture test builds a delegate from options(), starts it with applicationDidFinishLaunching(),
 * then pokes it through menu actions, posted requests, the wake signal or the fake clock. What
 * comes back is read from the delegate's windows and state, from the files in the folder, and from
 * two logs: the alerts and the rail's calls. The rail factory has to be set before launch, because
 * launch is what builds the rail. One plain test checks the menu's enabling rules without a
 * delegate.
 */
#include "app/AppDelegate.h"
#include "app/KeepAwakeStatusItem.h"
#include "app/StatusMenu.h"
#include "app/StatusMenuValidation.h"
#include "core/AppRequests.h"
#include "state/AppState.h"
#include "services/KeepAwakeManager.h"
#include "kit/KitButton.h"
#include "kit/KitText.h"
#include "settings/OnboardingView.h"
#include "settings/SettingsView.h"

#include "FakePlatform.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Records what the shell asks of the rail, and what was true at the moment
// termination reached the rail's last step.
class RecordingRail final : public RailPanelSet
{
public:
    void createRailWindows() override { calls.append(QStringLiteral("create")); }
    // The flag goes into the logged text, so a test that expects "reconcile" also proves that the
    // move was not animated.
    void reconcileRailWindows(bool animated) override
    {
        calls.append(animated ? QStringLiteral("reconcile animated") : QStringLiteral("reconcile"));
    }
    void orderFrontRailWindows() override { calls.append(QStringLiteral("front")); }
    void handleScreenParametersChanged() override { calls.append(QStringLiteral("screens")); }
    void holdStatusMenuOpenBriefly() override { calls.append(QStringLiteral("hold")); }
    // Answers yes from the start and logs nothing, so being asked does not disturb the exact call
    // lists the tests compare.
    bool isHoverTrackingStarted() const override { return true; }
    void requestHoverUpdate() override { calls.append(QStringLiteral("hover")); }
    void stopHoverTracking() override { calls.append(QStringLiteral("stop hover")); }
    void cancelPendingFrameUpdates() override { calls.append(QStringLiteral("cancel frames")); }
    // The call is logged before the hook runs, so a hook that looks at the log already finds
    // "cancel hide" in it. With no hook set, this is just another logged call.
    void cancelPendingHideAndHold() override
    {
        calls.append(QStringLiteral("cancel hide"));
        if (atLastStep)
            atLastStep();
    }

    // Calls in the order they came. Tests clear it after launch, which leaves "create" behind, and
    // then compare the whole list, so an extra or misplaced call fails as surely as a missing one.
    QStringList calls;
    // Runs inside the call, while termination is still under way, and so sees states that are gone
    // once applicationWillTerminate() has returned. Empty by default.
    std::function<void()> atLastStep;
};

// Owns what a delegate leans on: the folder, the fake platform and the alert log. The tests keep
// their delegates in local variables, so these are destroyed before the members here that they
// refer to.
class AppDelegateTest : public testing::Test
{
protected:
    // Builds a new value on each call, but with the same paths within one test. A test may
    // therefore call it again to read a path, or change one field of its own copy, without
    // affecting a delegate made earlier.
    AppDelegate::Options options()
    {
        AppDelegate::Options result;
        result.lockPath = folder.path() + u"/local.kervo.tovik.lock";
        result.storeDirectory = folder.path() + u"/Amvo";
        // The record folder is made here, while the lock file is left for the launch to create.
        QDir().mkpath(*result.storeDirectory);
        // Stands in for a dialog that would wait for a click. Title and detail are joined with " /
        // ", so one string comparison covers both.
        result.showAlert = [this](const QString &message, const QString &information) {
            alerts.append(message + u" / " + information);
        };
        return result;
    }

    // A launched delegate with a recording rail.
    std::unique_ptr<AppDelegate> launch()
    {
        auto delegate = std::make_unique<AppDelegate>(platform.ports(), options());
        // Set between construction and launch; any later and the rail would already have been made
        // without the recorder.
        delegate->setRailPanelSetFactory([this](AppState &, const PlatformPorts &) {
            auto made = std::make_unique<RecordingRail>();
            // The delegate takes ownership and the fixture keeps a bare pointer, so rail must not
            // be used once the delegate is destroyed. It stays usable after
            // applicationWillTerminate(), which the termination test relies on.
            rail = made.get();
            return made;
        });
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one. A failed launch is therefore reported, and the
        // test goes on with the delegate it got.
        EXPECT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::started);
        return delegate;
    }

    QTemporaryDir folder;
    FakePlatform platform;
    QStringList alerts;
    // Null until a launch runs the factory. Tests that construct AppDelegate themselves do not
    // install the factory, so it stays null there.
    RecordingRail *rail = nullptr;
};

TEST_F(AppDelegateTest, AnotherRunningCopyEndsLaunchQuietly)
{
    // The other copy is played by a second lock object in this same process, so the lock has to
    // conflict between two objects and not merely between two processes.
    SingleInstanceLock other(*options().lockPath);
    ASSERT_EQ(other.acquire().status, SingleInstanceLock::Status::acquired);

    AppDelegate delegate(platform.ports(), options());
    EXPECT_EQ(delegate.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::alreadyRunning);
    EXPECT_EQ(delegate.state(), nullptr);
    EXPECT_EQ(delegate.statusMenu(), nullptr);
    EXPECT_TRUE(alerts.isEmpty());
}

// Where starting is not safe the alert says which file or folder stands in
// the way and why; it never blames another copy.
TEST_F(AppDelegateTest, AnUnusableLockFileShowsTheAlertAndEndsLaunch)
{
    const QString lockPath = *options().lockPath;
    // An ordinary file used as if it were a folder: a path below it cannot be created, whatever
    // rights the user running the test has. Taking away write permission would not stop root.
    const QString plainFile = folder.path() + u"/a-file";
    QFile plain(plainFile);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Each case arranges an obstacle, names the lock path to use and gives the exact detail text.
    // The characters U+2068 and U+2069 isolate the inserted path's writing direction and are part
    // of the expected text.
    const struct
    {
        const char *name;
        std::function<bool()> arrange;
        QString path;
        QString information;
    } cases[] = {
        {"a folder at the lock file", [&] { return QDir().mkdir(lockPath); }, lockPath,
         u"The lock file \u2068"_qs + lockPath + u"\u2069 is not a regular file of yours. Move it away and start Amvo "
                                                  "again."_qs},
        {"a link at the lock file", [&] { return QFile::link(folder.path() + u"/elsewhere", lockPath); }, lockPath,
         u"The lock file \u2068"_qs + lockPath + u"\u2069 is not a regular file of yours. Move it away and start Amvo "
                                                  "again."_qs},
        {"a folder that cannot be made, and no stand-in", [] { return true; }, plainFile + u"/local.kervo.tovik.lock",
         u"Amvo cannot keep its lock file in the folder \u2068"_qs + plainFile + u"\u2069: \u2068Not a directory\u2069."_qs},
    };
    for (const auto &c : cases) {
        alerts.clear();
        // The case before may have left a link or a folder at this path. QFile::remove() takes the
        // link itself and not its target, rmdir() takes the empty folder, and whichever does not
        // apply fails harmlessly, as both do on the first round.
        QFile::remove(lockPath);
        QDir().rmdir(lockPath);
        ASSERT_TRUE(c.arrange()) << c.name;
        AppDelegate::Options withPath = options();
        withPath.lockPath = c.path;
        AppDelegate delegate(platform.ports(), withPath);
        EXPECT_EQ(delegate.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::lockFailed) << c.name;
        EXPECT_EQ(delegate.state(), nullptr) << c.name;
        // Comparing the whole list also proves that there was exactly one alert.
        EXPECT_EQ(alerts, QStringList{u"Amvo could not start safely / "_qs + c.information}) << c.name;
    }
}

// A data folder that takes no new file (read-only, full): the lock goes to
// the stand-in and Amvo starts.
TEST_F(AppDelegateTest, ALockFileThatCannotBeMadeIsTakenAtTheStandIn)
{
    const QString plainFile = folder.path() + u"/a-file";
    QFile plain(plainFile);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    AppDelegate::Options withStandIn = options();
    withStandIn.lockPath = plainFile + u"/local.kervo.tovik.lock";
    withStandIn.lockStandInPath = folder.path() + u"/stand-in.lock";
    AppDelegate delegate(platform.ports(), withStandIn);
    EXPECT_EQ(delegate.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::started);
    EXPECT_TRUE(alerts.isEmpty());
    // Checks where the lock really is, since a started launch with no alert would look the same if
    // no lock were held at all.
    EXPECT_EQ(delegate.singleInstanceLock().heldPath(), *withStandIn.lockStandInPath);
}

TEST_F(AppDelegateTest, LaunchStartsTheStateAndTheRailAndAsksForTheTourOnce)
{
    auto delegate = launch();
    ASSERT_NE(delegate->state(), nullptr);
    EXPECT_TRUE(delegate->state()->hasStarted());
    EXPECT_TRUE(delegate->singleInstanceLock().isHeld());
    EXPECT_FALSE(delegate->updateController().isConfigured());
    ASSERT_NE(rail, nullptr);
    // Launch creates the rail and asks nothing more of it; a stray reconcile or front at this
    // point would fail here.
    EXPECT_EQ(rail->calls, QStringList{QStringLiteral("create")});
    ASSERT_NE(delegate->statusMenu(), nullptr);
    ASSERT_NE(delegate->awakeStatusItem(), nullptr);

    EXPECT_TRUE(delegate->isOnboardingScheduled());
    // The tour is due 700 ms after launch. Stopping at 699 and then adding 1 pins both sides of
    // that limit, and the fake clock means no real waiting.
    platform.clock.advance(699ms);
    EXPECT_EQ(delegate->onboardingWindow(), nullptr);
    platform.clock.advance(1ms);
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    EXPECT_TRUE(delegate->onboardingWindow()->isVisible());
    EXPECT_EQ(delegate->onboardingWindow()->size(), QSize(520, 520));
    EXPECT_EQ(delegate->onboardingWindow()->windowTitle(), QStringLiteral("Welcome to Amvo"));
}

TEST_F(AppDelegateTest, CompletedTourIsNotOfferedAgain)
{
    // Written before launch, because launch is where the decision to schedule the tour shows. Five
    // seconds on the clock is then well past the 700 ms at which it would have opened.
    platform.preferences.setValue(AppDelegate::onboardingCompletedKey, true);
    auto delegate = launch();
    EXPECT_FALSE(delegate->isOnboardingScheduled());
    platform.clock.advance(5s);
    EXPECT_EQ(delegate->onboardingWindow(), nullptr);
}

TEST_F(AppDelegateTest, FinishingTheTourRecordsItAndTheNextRequestStartsAfresh)
{
    auto delegate = launch();
    AppRequests::instance().postShowOnboarding();
    // A QPointer turns null when its widget is destroyed, which is how the test later tells a
    // deleted window from one that is merely hidden.
    QPointer<QWidget> first = delegate->onboardingWindow();
    ASSERT_TRUE(first);

    // Closed with its close button: not finished, the same window returns.
    first->close();
    EXPECT_FALSE(platform.preferences.boolean(AppDelegate::onboardingCompletedKey));
    AppRequests::instance().postShowOnboarding();
    EXPECT_EQ(delegate->onboardingWindow(), first.data());
    EXPECT_TRUE(first->isVisible());

    first->findChild<OnboardingView *>()->finish();
    EXPECT_TRUE(platform.preferences.value(AppDelegate::onboardingCompletedKey).toBool());
    EXPECT_EQ(delegate->onboardingWindow(), nullptr);
    // The delegate drops its pointer at once but the window is deleted later, through a posted
    // event. No event loop runs here to deliver it, so the test sends the deferred deletions
    // itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    AppRequests::instance().postShowOnboarding();
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    EXPECT_NE(delegate->onboardingWindow(), first.data());
}

// The tour window's close button, as the window system sends it: nothing
// is finished or stored, and the tour comes back on the page it was on.
TEST_F(AppDelegateTest, ClosingTheTourWindowFinishesNothingAndKeepsItsPage)
{
    auto delegate = launch();
    AppRequests::instance().postShowOnboarding();
    QPointer<QWidget> window = delegate->onboardingWindow();
    ASSERT_TRUE(window);
    auto *tour = window->findChild<OnboardingView *>();
    ASSERT_NE(tour, nullptr);
    // Moves off the first page, so that index 1 at the end shows the page was kept; index 0 would
    // also fit a tour built afresh.
    tour->nextButton()->click();

    QCloseEvent close;
    // Delivering the event by hand tests whether the window accepts it but does not hide the
    // window; the close() below does that.
    QCoreApplication::sendEvent(window.data(), &close);
    EXPECT_TRUE(close.isAccepted());
    window->close();
    // Flushes pending deletions before looking at the window. Without it, a window already marked
    // for deletion would still pass for a kept one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    // Stricter than reading the value as false: the key must not have been written at all.
    EXPECT_FALSE(platform.preferences.contains(AppDelegate::onboardingCompletedKey));

    AppRequests::instance().postShowOnboarding();
    EXPECT_EQ(delegate->onboardingWindow(), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tour->selectedIndex(), 1);
}

TEST_F(AppDelegateTest, SettingsOpenOnceAndAreRaisedAfterwards)
{
    auto delegate = launch();
    AppRequests::instance().postShowSettings();
    QWidget *window = delegate->settingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(860, 640));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Amvo Settings"));
    SettingsView *content = window->findChild<SettingsView *>();
    ASSERT_NE(content, nullptr);

    window->close();
    // The first opening came from a posted request and this one from the menu. Both must lead to
    // the same window and the same content, so closing it hides it and does not destroy it.
    delegate->statusMenu()->action(StatusMenuAction::showSettings)->trigger();
    EXPECT_EQ(delegate->settingsWindow(), window);
    EXPECT_EQ(window->findChild<SettingsView *>(), content);
    EXPECT_TRUE(window->isVisible());
}

// An updater whose check ends when the test says how.
class ScriptedUpdater final : public Updater
{
public:
    // Leaves the check unfinished in the checking phase. The test ends it by writing an outcome to
    // current and calling announce(); until then canCheckForUpdates() answers no.
    void checkForUpdates() override
    {
        ++checks;
        current.phase = UpdateStatus::Phase::checking;
        announce();
    }
    bool canCheckForUpdates() const override { return current.phase != UpdateStatus::Phase::checking; }
    bool automaticallyChecksForUpdates() const override { return true; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool automaticallyDownloadsUpdates() const override { return false; }
    void setAutomaticallyDownloadsUpdates(bool) override {}
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
    UpdateStatus status() const override { return current; }
    void setChangeHandler(std::function<void()> handler) override { changed = std::move(handler); }
    void announce()
    {
        // The handler is empty until someone registers one, and calling an empty std::function
        // throws.
        if (changed)
            changed();
    }

    // Changing this tells nobody by itself; announce() has to follow for the page to take it up.
    UpdateStatus current;
    int checks = 0;
    std::function<void()> changed;
};

TEST_F(AppDelegateTest, ATrayCheckShowsItsOutcomeOnTheUpdatesPage)
{
    ScriptedUpdater *updater = nullptr;
    AppDelegate::Options configured = options();
    configured.updateConfiguration =
        TovikUpdateConfiguration::make(QStringLiteral("https://updates.example.org/feed.json"), QStringLiteral("k"));
    // The factory hands the updater over and keeps a bare pointer, as the fixture does for the
    // rail, so updater is good for as long as the delegate keeps it.
    configured.updaterFactory = [&updater](const TovikUpdateConfiguration &) {
        auto made = std::make_unique<ScriptedUpdater>();
        updater = made.get();
        return made;
    };
    AppDelegate delegate(platform.ports(), configured);
    ASSERT_EQ(delegate.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::started);
    ASSERT_NE(updater, nullptr);
    // The text of the page on screen (a page left is rebuilt when shown
    // again), without the direction marks around inserted values.
    const auto shown = [&](const char *name) {
        // Several labels can carry the same object name, so the first one visible within the
        // window is used. An empty string means none was, and that fails the comparisons with real
        // text.
        for (const KitText *text : delegate.settingsWindow()->findChildren<KitText *>(QString::fromLatin1(name))) {
            if (text->isVisibleTo(delegate.settingsWindow()))
                return QString(text->text()).remove(QChar(0x2068)).remove(QChar(0x2069));
        }
        return QString();
    };

    // Opening the menu is what refreshes its entries. The signal is sent by hand because the menu
    // is never shown, and a disabled action ignores trigger().
    Q_EMIT delegate.statusMenu()->menu()->aboutToShow();
    delegate.statusMenu()->action(StatusMenuAction::checkForUpdates)->trigger();
    EXPECT_EQ(updater->checks, 1);
    ASSERT_NE(delegate.settingsWindow(), nullptr);
    EXPECT_TRUE(delegate.settingsWindow()->isVisible());
    SettingsView *view = delegate.settingsWindow()->findChild<SettingsView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selectedPage(), TovikSettingsPage::updates);
    EXPECT_EQ(shown("updates.offerTitle"), QStringLiteral("Checking for updates…"));

    // Each outcome replaces the last on the page, and the install is one
    // click away when there is something to install.
    updater->current = {UpdateStatus::Phase::available, UpdateStatus::Offer{QStringLiteral("9.1"), {}, 2000000}, 0, {}};
    updater->announce();
    EXPECT_EQ(shown("updates.offerTitle"), QStringLiteral("Amvo 9.1 is available"));
    const auto *install = delegate.settingsWindow()->findChild<KitButton *>(QStringLiteral("updates.install"));
    ASSERT_NE(install, nullptr);
    EXPECT_TRUE(install->isVisibleTo(delegate.settingsWindow()));
    EXPECT_TRUE(install->isEnabled());
    EXPECT_EQ(install->text(), QStringLiteral("Download and Install"));

    // Leaves the updates page first, so that the next check has to bring it back and not simply
    // find it there.
    view->setSelectedPage(TovikSettingsPage::general);
    delegate.statusMenu()->action(StatusMenuAction::checkForUpdates)->trigger();
    EXPECT_EQ(view->selectedPage(), TovikSettingsPage::updates);
    updater->current = {UpdateStatus::Phase::failed, std::nullopt, 0,
                        QStringLiteral("The update server did not answer. Try again later.")};
    updater->announce();
    EXPECT_EQ(shown("updates.offerTitle"), QStringLiteral("The update check failed."));
    EXPECT_EQ(shown("updates.offerDetail"), QStringLiteral("The update server did not answer. Try again later."));

    delegate.statusMenu()->action(StatusMenuAction::checkForUpdates)->trigger();
    updater->current = {UpdateStatus::Phase::upToDate, std::nullopt, 0, {}};
    updater->announce();
    EXPECT_EQ(shown("updates.offerTitle"), QStringLiteral("Amvo is up to date."));
    // One for each of the three tray choices: showing the page or announcing an outcome must not
    // start a check of its own.
    EXPECT_EQ(updater->checks, 3);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateTest, StatusMenuTextsAndEnablingFollowTheState)
{
    auto delegate = launch();
    QMenu *menu = delegate->statusMenu()->menu();
    QStringList titles;
    for (QAction *entry : menu->actions())
        titles.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(titles, (QStringList{"Show Amvo", "-", "Agenda", "Capture", "Now Playing", "File Tray", "Clipboard", "-",
                                   "Settings...", "Check for Updates...", "-", "Quit Amvo"}));

    // Two hidden modules disable four entries, since an entry need not have a module to itself:
    // Clipboard, for one, opens the file tray module.
    AppState &state = *delegate->state();
    state.setRailModule(RailModule::calendar, false);
    state.setRailModule(RailModule::fileTray, false);
    Q_EMIT menu->aboutToShow();
    const auto enabled = [&](StatusMenuAction action) { return delegate->statusMenu()->action(action)->isEnabled(); };
    EXPECT_FALSE(enabled(StatusMenuAction::openAgenda));
    EXPECT_FALSE(enabled(StatusMenuAction::openCapture));
    EXPECT_FALSE(enabled(StatusMenuAction::openFileTray));
    EXPECT_FALSE(enabled(StatusMenuAction::openClipboard));
    EXPECT_TRUE(enabled(StatusMenuAction::openNowPlaying));
    // Disabled because options() supplies no update configuration, not because of the hidden
    // modules.
    EXPECT_FALSE(enabled(StatusMenuAction::checkForUpdates));
    EXPECT_TRUE(enabled(StatusMenuAction::showTovik));
    EXPECT_TRUE(enabled(StatusMenuAction::quit));

    state.setRailModule(RailModule::calendar, true);
    // The entries are brought up to date when the menu is about to show, so the signal is repeated
    // after the change.
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(enabled(StatusMenuAction::openAgenda));

    state.setRailModule(RailModule::keepAwake, false);
    KeepAwakeStatusItem &awake = *delegate->awakeStatusItem();
    Q_EMIT awake.menu()->aboutToShow();
    // Nothing is being kept awake, so there is nothing to stop, and the module to open is hidden.
    // Renewing depends on neither and stays enabled.
    EXPECT_FALSE(awake.action(StatusMenuAction::stopAwake)->isEnabled());
    EXPECT_FALSE(awake.action(StatusMenuAction::openAwake)->isEnabled());
    EXPECT_TRUE(awake.action(StatusMenuAction::renewAwake)->isEnabled());
    Q_EMIT awake.menu()->aboutToHide();
}

TEST(StatusMenuValidationTest, EnablingRules)
{
    using A = StatusMenuAction;
    // With no context at all even Quit is refused, though any context in this test allows it.
    EXPECT_FALSE(StatusMenuValidation::isEnabled(A::quit, std::nullopt));
    EXPECT_FALSE(StatusMenuValidation::isEnabled(A::renewAwake, std::nullopt));

    StatusMenuContext context;
    // Lists the visible modules and leaves out the calendar and the file tray, so the table holds
    // refused module entries beside allowed ones while both flags are on.
    context.visibleModules = {RailModule::today, RailModule::keepAwake, RailModule::nowPlaying};
    context.keepAwakeActive = true;
    context.updatesConfigured = true;
    const struct
    {
        A action;
        bool enabled;
    } cases[] = {
        {A::stopAwake, true},     {A::openAwake, true},      {A::checkForUpdates, true}, {A::openAgenda, false},
        {A::openCapture, false},  {A::openFileTray, false},  {A::openClipboard, false},  {A::openNowPlaying, true},
        {A::showTovik, true},     {A::showSettings, true},   {A::quit, true},            {A::renewAwake, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatusMenuValidation::isEnabled(c.action, context), c.enabled) << int(c.action);
    // Clearing both flags turns exactly the two entries checked below from true in the table to
    // false, with the modules unchanged.
    context.keepAwakeActive = false;
    context.updatesConfigured = false;
    EXPECT_FALSE(StatusMenuValidation::isEnabled(A::stopAwake, context));
    EXPECT_FALSE(StatusMenuValidation::isEnabled(A::checkForUpdates, context));
}

TEST_F(AppDelegateTest, MenuChoicesHoldTheRailOpenAndOpenTheirModule)
{
    auto delegate = launch();
    AppState &state = *delegate->state();
    rail->calls.clear();

    delegate->statusMenu()->action(StatusMenuAction::openClipboard)->trigger();
    EXPECT_EQ(rail->calls, (QStringList{"hold", "front"}));
    EXPECT_EQ(state.selectedModule(), RailModule::fileTray);
    EXPECT_TRUE(state.isExpanded());

    state.hideToEdge();
    state.setRailDisplayMode(RailDisplayMode::activeDisplay);
    // Cleared after the display mode is set, so that calls caused by hiding or by the mode change
    // are not counted as the menu's.
    rail->calls.clear();
    delegate->statusMenu()->action(StatusMenuAction::showTovik)->trigger();
    // On the display under the pointer before it comes forward.
    EXPECT_EQ(rail->calls, (QStringList{"hold", "reconcile", "front"}));
    EXPECT_TRUE(state.isExpanded());
    EXPECT_EQ(state.selectedModule(), RailModule::fileTray);

    // The module is switched off and its entry chosen without the menu being shown again. The
    // choice must still do nothing: the rail stays hidden and the file tray stays selected.
    state.hideToEdge();
    state.setRailModule(RailModule::nowPlaying, false);
    delegate->statusMenu()->action(StatusMenuAction::openNowPlaying)->trigger();
    EXPECT_FALSE(state.isExpanded());
    EXPECT_EQ(state.selectedModule(), RailModule::fileTray);

    rail->calls.clear();
    // After a wake the rail is placed again, without animation, before the hover state is asked
    // for, so hover is judged against the new position.
    Q_EMIT platform.wake.didWake();
    EXPECT_EQ(rail->calls, (QStringList{"reconcile", "hover"}));
}

TEST_F(AppDelegateTest, TerminationSavesFirstAndReleasesTheLockLast)
{
    auto delegate = launch();
    const QString records = *options().storeDirectory;
    // Both flags start false, so the test also fails if termination never reaches the hook.
    bool savedBeforeLastStep = false;
    bool lockHeldAtLastStep = false;
    // Looks at the disk and the lock from inside the rail's last step. Afterwards it would be too
    // late to tell the order: the files exist and the lock is free either way. Releasing the lock
    // before saving would let another copy start on records still being written.
    rail->atLastStep = [&] {
        savedBeforeLastStep = QFileInfo::exists(records + u"/pomodoro.json");
        lockHeldAtLastStep = delegate->singleInstanceLock().isHeld();
    };
    rail->calls.clear();

    delegate->applicationWillTerminate();
    EXPECT_TRUE(savedBeforeLastStep);
    EXPECT_TRUE(lockHeldAtLastStep);
    EXPECT_FALSE(delegate->singleInstanceLock().isHeld());
    EXPECT_EQ(rail->calls, (QStringList{"stop hover", "cancel frames", "cancel hide"}));
    EXPECT_FALSE(delegate->state()->keepAwakeManager().isActive());
    for (const char *name : {"links", "clipboardItems", "pomodoro", "prayerSettings"}) {
        const QFileInfo file(records + u'/' + QLatin1StringView(name) + u".json");
        EXPECT_TRUE(file.exists()) << name;
        // Qt's permission flags use one hexadecimal digit per class, unlike the octal of chmod,
        // and 0x0077 covers group and others. A file with 0x6600 gives 0 and passes; one that
        // others may read, 0x6604, gives 4 and fails.
        EXPECT_EQ(file.permissions() & 0x0077, 0) << name;
    }

    // Observers are gone: requests and wake no longer reach the shell.
    rail->calls.clear();
    Q_EMIT platform.wake.didWake();
    // Settings were not opened earlier in this test, so a null window below means that the request
    // went unheard.
    AppRequests::instance().postShowSettings();
    EXPECT_TRUE(rail->calls.isEmpty());
    EXPECT_EQ(delegate->settingsWindow(), nullptr);

    // A second termination (quit after a signal) does nothing more.
    delegate->applicationWillTerminate();
    EXPECT_TRUE(rail->calls.isEmpty());
}

} // namespace
