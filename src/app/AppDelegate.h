#pragma once

#include "RailPanelSet.h"
#include "SingleInstanceLock.h"
#include "StatusMenuAction.h"
#include "services/TovikUpdateController.h"
#include "core/RailEnums.h"
#include "platform/PlatformPorts.h"
#include "base/ScheduledWork.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class KeepAwakeStatusItem;
class QScreen;
class StatusMenu;

// Owns everything the shell holds for the life of the process: the single
// AppState, the update wrapper, the two tray items, the rail's panels, the
// settings and onboarding windows and the single-instance lock. Runs the
// launch sequence, answers the tray menus, the in-process requests, screen
// changes and system wake, and winds everything down at termination.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // The lock file; by default the one beside the data folder.
        std::optional<QString> lockPath;
        // Where the lock is taken when the lock file cannot be made; by
        // default (with the default lock file) the per-user runtime
        // folder's, otherwise none.
        std::optional<QString> lockStandInPath;
        // The records folder; by default the application's data folder.
        std::optional<QString> storeDirectory;
        // Shows a modal alert with a message and an informative text; by
        // default a message box.
        std::function<void(const QString &, const QString &)> showAlert;
        // Makes the updater for a valid update configuration.
        TovikUpdateController::UpdaterFactory updaterFactory;
        // Where updates come from; by default what the build supplies.
        std::optional<TovikUpdateConfiguration> updateConfiguration;
    };

    enum class LaunchOutcome {
        started,
        alreadyRunning, // another copy holds the lock: quit without a word
        lockFailed,     // the lock could not be taken safely: alert shown, quit
    };

    // Builds the rail's panel set around the state; the set drives the
    // panels, their frames and hover tracking from then on.
    using RailPanelSetFactory = std::function<std::unique_ptr<RailPanelSet>(AppState &, const PlatformPorts &)>;

    static inline const QString onboardingCompletedKey = QStringLiteral("hasCompletedTovikOnboarding");
    static inline const QString lockFailureMessage = QStringLiteral("Amvo could not start safely");
    // Which file or folder stood in the way, and why.
    static QString lockFailureInformation(const SingleInstanceLock::Result &failure);

    explicit AppDelegate(const PlatformPorts &ports, Options options = {}, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Without a factory the shell runs without rail windows.
    void setRailPanelSetFactory(RailPanelSetFactory factory) { m_railPanelSetFactory = std::move(factory); }

    LaunchOutcome applicationDidFinishLaunching();
    // Saves the records and releases everything; runs once.
    void applicationWillTerminate();

    void handleSystemWake();
    void handleScreenParametersChanged();
    void showSettingsWindow();
    // The settings window on its Updates page, where a check the user
    // asked for shows how it went.
    void showUpdatesPage();
    void showOnboardingWindow();

    // The tray menus' choices and whether each is enabled right now.
    void perform(StatusMenuAction action);
    bool validateMenuItem(StatusMenuAction action) const;

    AppState *state() const { return m_state.get(); }
    TovikUpdateController &updateController();
    StatusMenu *statusMenu() const { return m_statusMenu.get(); }
    KeepAwakeStatusItem *awakeStatusItem() const { return m_awakeStatusItem.get(); }
    QWidget *settingsWindow() const { return m_settingsWindow.data(); }
    QWidget *onboardingWindow() const { return m_onboardingWindow.data(); }
    RailPanelSet *railPanels() const { return m_railPanels.get(); }
    const SingleInstanceLock &singleInstanceLock() const { return m_singleInstanceLock; }
    bool isOnboardingScheduled() const { return m_onboardingWork.isPending(); }

private:
    void createStatusItems();
    void startTovikExperience();
    void showTovik(std::optional<RailModule> module, bool holdOpen);
    void observeScreen(QScreen *screen);
    void finishOnboarding();
    void removeObservers();

    const PlatformPorts m_ports;
    Options m_options;
    SingleInstanceLock m_singleInstanceLock;
    RailPanelSetFactory m_railPanelSetFactory;

    // Declared so that everything that refers to the state goes first.
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<TovikUpdateController> m_updateController;
    std::unique_ptr<StatusMenu> m_statusMenu;
    std::unique_ptr<KeepAwakeStatusItem> m_awakeStatusItem;
    std::unique_ptr<RailPanelSet> m_railPanels;
    QPointer<QWidget> m_settingsWindow;
    QPointer<QWidget> m_onboardingWindow;
    QList<QMetaObject::Connection> m_observers;
    ScheduledWork m_onboardingWork;
    bool m_hasLaunched = false;
    bool m_hasTerminated = false;
};
