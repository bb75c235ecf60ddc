#pragma once

#include "core/ActivePrayerAlert.h"
#include "core/ActiveReminderAlert.h"
#include "core/AlertCategory.h"
#include "core/AppleNoteFolder.h"
#include "core/AppleNoteItem.h"
#include "core/CalendarEvent.h"
#include "core/ClipboardItem.h"
#include "core/EdgeAlertLifetime.h"
#include "core/FileTrayItem.h"
#include "core/LocalStore.h"
#include "core/MediaAction.h"
#include "core/NowPlayingItem.h"
#include "core/NowPlayingRefreshGate.h"
#include "core/PomodoroState.h"
#include "core/PrayerDay.h"
#include "core/PrayerSettings.h"
#include "core/PrayerTime.h"
#include "core/RailEnums.h"
#include "core/ReminderDraft.h"
#include "core/ReminderItem.h"
#include "core/RemindersConnectionState.h"
#include "core/SavedLink.h"
#include "core/StatusTint.h"
#include "core/TodayWeather.h"
#include "core/WallpaperCandidate.h"
#include "core/WebSearchProvider.h"
#include "platform/PlatformPorts.h"
#include "base/ScheduledWork.h"
#include "platform/SharingDevice.h"
#include "services/NotesResult.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// Takes the identifier of the device the user picked to share with.
using SharingDeviceChoice = std::function<void(const QString &deviceID)>;

class CalendarService;
class ClipboardService;
class KeepAwakeManager;
class NotesService;
class NotificationService;
class NowPlayingService;
class PrayerTimesService;
class QuranAudioManager;
class RemindersService;
class RemoteAppMessageService;
class SoundscapeAudioManager;
class WallpaperService;
class WeatherService;
struct ClipboardCaptureResult;
struct RemoteAppMessage;


// Map-valued properties, named so they pass through the macro below.
using PrayerNotificationStates = QMap<QString, bool>;   // prayer raw name -> notify
using AlertLeadMinutesByEventID = QMap<QString, int>;   // event id -> minutes

// A published property: a getter, a setter that announces every assignment
// through changed() and then runs the property's observer, if it has one.
#define AMVO_PUBLISHED(Type, name, setter) \
public: \
    const Type &name() const { return m_##name; } \
    void setter(Type value); \
\
private: \
    Type m_##name;

// The single state object of the application. Every view observes it
// through changed(); the shell installs the callbacks through which it asks
// for window work. Main thread only.
//
// Defined across src/state: stored state, lifecycle and rail, and one file
// per module family (the modules' refreshes, actions and alerts).
class AppState : public QObject
{
    Q_OBJECT

    // Published properties, in declaration order.
    AMVO_PUBLISHED(bool, isExpanded, setIsExpanded)
    AMVO_PUBLISHED(bool, isDockRevealed, setIsDockRevealed)
    AMVO_PUBLISHED(QList<CalendarEvent>, calendarEvents, setCalendarEvents)
    AMVO_PUBLISHED(QString, calendarStatusMessage, setCalendarStatusMessage)
    AMVO_PUBLISHED(std::optional<TodayWeather>, todayWeather, setTodayWeather)
    AMVO_PUBLISHED(bool, isLoadingTodayWeather, setIsLoadingTodayWeather)
    AMVO_PUBLISHED(QString, todayWeatherStatusMessage, setTodayWeatherStatusMessage)
    // The network's own words behind a failed fetch's message, for a
    // tooltip; a new message clears it.
    AMVO_PUBLISHED(QString, todayWeatherStatusDetail, setTodayWeatherStatusDetail)
    AMVO_PUBLISHED(StatusTint, todayWeatherStatusTint, setTodayWeatherStatusTint)
    AMVO_PUBLISHED(QList<SavedLink>, links, setLinks)
    AMVO_PUBLISHED(QList<WebSearchProvider>, webSearchProviders, setWebSearchProviders)
    AMVO_PUBLISHED(QString, selectedWebSearchProviderID, setSelectedWebSearchProviderID)
    AMVO_PUBLISHED(QList<ClipboardItem>, clipboardItems, setClipboardItems)
    AMVO_PUBLISHED(int, clipboardHistoryLimit, setClipboardHistoryLimit)
    AMVO_PUBLISHED(QList<FileTrayItem>, fileTrayItems, setFileTrayItems)
    AMVO_PUBLISHED(QSet<QUuid>, selectedFileTrayIDs, setSelectedFileTrayIDs)
    AMVO_PUBLISHED(QString, fileTrayAirDropStatusMessage, setFileTrayAirDropStatusMessage)
    AMVO_PUBLISHED(StatusTint, fileTrayAirDropStatusTint, setFileTrayAirDropStatusTint)
    AMVO_PUBLISHED(QString, systemAccessStatusMessage, setSystemAccessStatusMessage)
    AMVO_PUBLISHED(StatusTint, systemAccessStatusTint, setSystemAccessStatusTint)
    AMVO_PUBLISHED(bool, showMinimizeAllAppsButton, setShowMinimizeAllAppsButton)
    AMVO_PUBLISHED(QList<ReminderItem>, reminders, setReminders)
    AMVO_PUBLISHED(QSet<QString>, pendingReminderIDs, setPendingReminderIDs)
    AMVO_PUBLISHED(RemindersConnectionState, remindersConnection, setRemindersConnection)
    AMVO_PUBLISHED(PrayerSettings, prayerSettings, setPrayerSettings)
    AMVO_PUBLISHED(std::optional<PrayerDay>, prayerDay, setPrayerDay)
    AMVO_PUBLISHED(bool, isLoadingPrayers, setIsLoadingPrayers)
    AMVO_PUBLISHED(QString, prayerStatusMessage, setPrayerStatusMessage)
    AMVO_PUBLISHED(QString, prayerStatusDetail, setPrayerStatusDetail)
    AMVO_PUBLISHED(StatusTint, prayerStatusTint, setPrayerStatusTint)
    AMVO_PUBLISHED(PrayerNotificationStates, prayerNotificationStates, setPrayerNotificationStates)
    AMVO_PUBLISHED(std::optional<ActivePrayerAlert>, activePrayerAlert, setActivePrayerAlert)
    AMVO_PUBLISHED(QList<AppleNoteItem>, appleNotes, setAppleNotes)
    AMVO_PUBLISHED(QList<AppleNoteFolder>, appleNoteFolders, setAppleNoteFolders)
    AMVO_PUBLISHED(bool, isLoadingAppleNotes, setIsLoadingAppleNotes)
    AMVO_PUBLISHED(bool, isLoadingAppleNoteFolders, setIsLoadingAppleNoteFolders)
    AMVO_PUBLISHED(QString, selectedAppleNoteFolderID, setSelectedAppleNoteFolderID)
    AMVO_PUBLISHED(NowPlayingItem, nowPlaying, setNowPlaying)
    AMVO_PUBLISHED(WallpaperLibrary, wallpaperLibrary, setWallpaperLibrary)
    AMVO_PUBLISHED(bool, wallpaperApplyToAllDisplays, setWallpaperApplyToAllDisplays)
    AMVO_PUBLISHED(QList<WallpaperCandidate>, wallpaperItems, setWallpaperItems)
    AMVO_PUBLISHED(std::optional<WallpaperCandidate>, wallpaperCandidate, setWallpaperCandidate)
    AMVO_PUBLISHED(bool, isLoadingWallpaper, setIsLoadingWallpaper)
    AMVO_PUBLISHED(bool, isApplyingWallpaper, setIsApplyingWallpaper)
    AMVO_PUBLISHED(QString, wallpaperStatusMessage, setWallpaperStatusMessage)
    AMVO_PUBLISHED(QString, wallpaperStatusDetail, setWallpaperStatusDetail)
    AMVO_PUBLISHED(StatusTint, wallpaperStatusTint, setWallpaperStatusTint)
    AMVO_PUBLISHED(QString, wallpaperLocalFolderName, setWallpaperLocalFolderName)
    AMVO_PUBLISHED(AlertLeadMinutesByEventID, calendarAlertLeadMinutesByEventID, setCalendarAlertLeadMinutesByEventID)
    AMVO_PUBLISHED(std::optional<CalendarEvent>, activeCalendarAlert, setActiveCalendarAlert)
    AMVO_PUBLISHED(std::optional<ActiveReminderAlert>, activeReminderAlert, setActiveReminderAlert)
    AMVO_PUBLISHED(bool, focusAlertsEnabled, setFocusAlertsEnabled)
    AMVO_PUBLISHED(bool, calendarAlertsEnabled, setCalendarAlertsEnabled)
    AMVO_PUBLISHED(bool, prayerAlertsEnabled, setPrayerAlertsEnabled)
    AMVO_PUBLISHED(bool, reminderAlertsEnabled, setReminderAlertsEnabled)
    AMVO_PUBLISHED(PomodoroState, pomodoro, setPomodoro)
    AMVO_PUBLISHED(bool, pomodoroAlertVisible, setPomodoroAlertVisible)
    AMVO_PUBLISHED(int, clipboardPulse, setClipboardPulse)
    AMVO_PUBLISHED(bool, clipboardAnimationEnabled, setClipboardAnimationEnabled)
    AMVO_PUBLISHED(bool, clipboardPulseActive, setClipboardPulseActive)
    AMVO_PUBLISHED(QList<RailModule>, railModuleOrder, setRailModuleOrder)
    AMVO_PUBLISHED(QSet<RailModule>, hiddenRailModules, setHiddenRailModules)
    AMVO_PUBLISHED(bool, isReorderingRail, setIsReorderingRail)
    AMVO_PUBLISHED(bool, isDraggingFromRail, setIsDraggingFromRail)
    AMVO_PUBLISHED(RailModule, selectedModule, setSelectedModule)
    AMVO_PUBLISHED(RailEdge, railEdge, setRailEdge)
    AMVO_PUBLISHED(RailSize, railSize, setRailSize)
    AMVO_PUBLISHED(RailDisplayMode, railDisplayMode, setRailDisplayMode)
    AMVO_PUBLISHED(bool, showEdgeHandle, setShowEdgeHandle)
    AMVO_PUBLISHED(RailVerticalPosition, railVerticalPosition, setRailVerticalPosition)
    AMVO_PUBLISHED(double, statusMenuOpenHoldDuration, setStatusMenuOpenHoldDuration)
    // The records whose last write failed; each is still held here and is
    // written again after the next write that succeeds, by the retries, and
    // at quit.
    AMVO_PUBLISHED(QSet<LocalStore::Key>, unsavedRecords, setUnsavedRecords)
    // Copied pictures listed in the history whose files are not written
    // yet, by path; the retries write them.
    AMVO_PUBLISHED(QSet<QString>, unsavedClipboardPictures, setUnsavedClipboardPictures)

public:
    // Callbacks for the shell; each starts absent and is called, when
    // present, synchronously on the main thread.
    std::function<void(bool)> onExpandedChange;
    std::function<void(bool)> onDockRevealChange;
    std::function<void()> onChromeNeedsLayout;
    std::function<void()> onSelectedModuleChange;
    std::function<void()> onDisplayModeChange;

    // Thresholds of the module checks.
    static constexpr int defaultCalendarAlertLeadMinutes = 10;
    static constexpr double activeNowPlayingRefreshInterval = 10.0;
    static constexpr double idleNowPlayingRefreshInterval = 60.0;
    static constexpr double alertCheckInterval = 15.0;
    static constexpr double remoteMessageCheckInterval = 21600.0;
    static constexpr double clipboardPulseDuration = 1.4;
    static constexpr double slowRefreshInterval = 300.0;
    static constexpr double pomodoroPersistInterval = 20.0;

    // The settings that migrations have run once; kept in the preferences.
    static inline const QString focusDurationMigrationKey = QStringLiteral("didMigrateDefaultFocusDuration");

    // The ports must outlive the state. The store directory, when given,
    // replaces the default records folder (tests).
    explicit AppState(const PlatformPorts &ports, std::optional<QString> storeDirectory = std::nullopt,
                      QObject *parent = nullptr);
    ~AppState() override;

    // Lifecycle.
    void start();
    void tick();
    // Hands every record to the store's writer; returns at once.
    void persist();
    // persist() at quit: waits for the writes, at most the store's quit
    // bound; false when a record could not be written.
    bool persistBeforeQuit();
    void refreshAfterSystemWake();
    bool hasStarted() const { return m_hasStarted; }
    bool hasLoadedPersistedState() const { return m_hasLoadedPersistedState; }

    // Rail.
    QList<RailModule> visibleRailModules() const;
    void expandPanel();
    void hideToEdge();
    void openModule(RailModule module);
    void setRailModule(RailModule module, bool visible);
    void moveRailModule(RailModule module, int toVisibleIndex);

    // Module refreshes; each returns at once and skips a hidden module.
    void refreshCalendarEvents();
    void refreshReminders();
    void refreshAppleNoteFolders(bool force);
    void refreshAppleNotes(bool force);
    void refreshNowPlaying();
    void refreshNowPlayingIfNeeded();
    void refreshPrayerTimesIfNeeded();
    void refreshTodayWeather(bool force);
    void refreshWallpaper(bool force);
    void checkRemoteMessageIfNeeded(bool force);
    void triggerTimeBasedAlertsIfNeeded();

    // Reminders. The add's completion, when given, learns whether the
    // reminder was saved (the status keeps a failure either way).
    void addReminder(const ReminderDraft &draft, std::function<void(bool)> completion = {});
    void toggleReminder(const ReminderItem &reminder);
    // Every open reminder, also those past the listed few.
    qsizetype openReminderCount() const { return std::max(m_openReminderCount, m_reminders.size()); }

    // Prayers.
    void refreshPrayerTimes(bool force);
    // The first time of the held day strictly after now, sunrise included.
    std::optional<PrayerTime> upcomingPrayer() const;
    bool prayerNotificationEnabled(const PrayerTime &prayer) const;
    void setPrayerNotificationEnabled(bool enabled, const PrayerTime &prayer);
    void updatePrayerLocation(const QString &city, const QString &country);

    // Alert switches, lead times and the notifications planned ahead.
    void refreshAlertNotifications();
    int calendarAlertLeadMinutes(const CalendarEvent &event) const;
    void setCalendarAlertLeadMinutes(int minutes, const CalendarEvent &event);

    // Module actions used by the rail and the shell.
    void schedulePrayerNotifications();
    void snoozePomodoro(int minutes);
    void snoozePrayer(int minutes);
    void snoozeReminder(int minutes);
    void completeReminderAlert();
    void minimizeAllApplications();
    void addClipboardCaptureResult(const ClipboardCaptureResult &result);
    void captureRecentScreenshotIfNeeded();
    void showClipboardPulse();

    // Saved links. False, and nothing saved, when the address is no http or
    // https address with a host, so the card can say so.
    bool addLink(const QString &title, const QString &url);
    void deleteLink(const SavedLink &link);

    // Web search: opens the selected provider's result page in the browser.
    void openWebSearch(const QString &query);
    WebSearchProvider selectedWebSearchProvider() const;
    // Empty when the provider was added and selected; otherwise the reason
    // it was refused, for the form to show (nothing changed then).
    QString addWebSearchProvider(const QString &title, const QString &searchURLTemplate);
    // Built-in providers are never deleted.
    void deleteWebSearchProvider(const QString &providerID);

    // Notes. The completion gets the service's outcome unchanged.
    std::optional<AppleNoteFolder> selectedAppleNoteFolder() const;
    void saveAppleNote(const QString &title, const QString &body,
                       std::function<void(NotesResult<std::monostate>)> completion);

    // Now playing: sends the command, then reloads the track.
    void mediaAction(MediaAction action);
    // Seconds between the tick's now-playing refreshes: 10 while the module
    // is selected or a track plays, else 60.
    double nowPlayingRefreshInterval() const;

    // Wallpapers.
    void moveWallpaperSelection(int step);
    void chooseWallpaperFolder();
    void clearWallpaperFolder();
    void applyCurrentWallpaper();

    // System access; each writes systemAccessStatusMessage and its tint.
    void requestCalendarPermission();
    void requestRemindersPermission();
    void requestNotesPermission();
    void requestDesktopPermission();
    // Opens the folder that grants reminders access with the desktop's
    // default handler.
    void openRemindersAccessSettings();
    // The same for calendars (the calendars folder), notes (the notes
    // folder) and the Desktop folder.
    void openCalendarAccessSettings();
    void openNotesAccessSettings();
    void openDesktopAccessSettings();
    // The manual refresh of every visible module.
    void refreshAllModules();

    // Clipboard history.
    static constexpr std::array<int, 4> clipboardHistoryLimitOptions{10, 20, 30, 40};
    // Puts the entry back on the clipboard; the next poll does not capture it.
    void copyClipboardItem(const ClipboardItem &item);
    void openClipboardItem(const ClipboardItem &item);
    void deleteClipboardItem(const ClipboardItem &item);
    void clearClipboardHistory();

    // File Tray. Adding puts existing local files and folders first, newest
    // first, one entry per path, at most 24; it looks at the file system
    // on the calling thread.
    void addFileTrayURLs(const QList<QUrl> &urls);
    // Opens the File Tray and adds the local files among the dropped
    // addresses, as addFileTrayURLs() does, once they have been looked at
    // off the main thread (the last 256 addresses at most); false (and
    // nothing changed) when none is a local file.
    bool receiveFileTrayDrop(const QList<QUrl> &urls);
    // Takes out, once looked at off the main thread, the entries whose file
    // is gone or is no longer a file or a folder.
    void dropVanishedFileTrayFiles();
    void removeFileTrayItem(const FileTrayItem &item);
    void toggleFileTraySelection(const FileTrayItem &item);
    // The files a drag of this entry carries: every selected entry in tray
    // order when it is selected, else itself alone.
    QList<QUrl> fileTrayDragURLs(const FileTrayItem &item) const;
    // Shares the selected (else all) existing files with a nearby device;
    // with several within reach the user picks one (fileTrayNeedsSharingDevice).
    void airDropFileTrayItems();

    // Services the shell and the cards use directly.
    KeepAwakeManager &keepAwakeManager() const { return *m_keepAwakeManager; }
    QuranAudioManager &quranAudioManager() const { return *m_quranAudioManager; }
    SoundscapeAudioManager &soundscapeAudioManager() const { return *m_soundscapeAudioManager; }
    NotesService &notesService() const { return *m_notesService; }
    NotificationService &notificationService() const { return *m_notificationService; }

    static int loadClipboardHistoryLimit(const Preferences &preferences);

    // Records: why one on disk was not loaded (it is kept as it is), and
    // the status-line text of a module one of whose records (or copied
    // pictures) is unsaved, or was not loaded and so is never saved.
    const LocalStore &store() const { return m_store; }
    QString unsavedRecordMessage(RailModule module) const;

    // The ports the state runs on; views take the clock and the desktop's
    // appearance from here.
    const PlatformPorts &ports() const { return m_ports; }

Q_SIGNALS:
    // Every assignment to a published property.
    void changed();
    // Sharing found several devices within reach: the view offers them and
    // calls choose with the identifier of the one the user picks (a choice
    // made after a newer share began counts for nothing).
    void fileTrayNeedsSharingDevice(const QList<SharingDevice> &devices, const SharingDeviceChoice &choose);

private:
    // Construction helpers (static readers of the stored settings).
    static QList<RailModule> loadRailModuleOrder(const Preferences &preferences);
    static QSet<RailModule> loadHiddenRailModules(const Preferences &preferences);
    static RailSize loadRailSize(const Preferences &preferences);

    // Rail helpers.
    void ensureSelectedModuleIsVisible();
    void loadModuleDataIfNeeded(RailModule module);
    void deactivateModule(RailModule module);
    void deactivateHiddenModules();
    bool isHidden(RailModule module) const { return m_hiddenRailModules.contains(module); }

    // Lifecycle helpers.
    void observeAppleDataInvalidation();
    void resetAppleStoresAndRefresh();
    void scheduleEventKitRefresh();
    void runFirstRefresh();
    void loadPersistedRecords();
    // The tick sleeps until the next moment at which something it looks at
    // can change, always on the whole seconds counted from the start.
    void scheduleNextTick();
    void runScheduledTick();
    QDateTime nextTickDue() const;
    std::optional<QDateTime> nextAlertCheckDue() const;

    // Alerts.
    void triggerCalendarAlertsIfNeeded();
    void triggerPrayerAlertsIfNeeded();
    void triggerReminderAlertsIfNeeded();
    void playAlertSound(AlertCategory category);
    void scheduleCalendarNotifications(const QList<CalendarEvent> &events);
    void updateAlertPreference(AlertCategory category, bool enabled);
    void deliverRemoteMessageIfNeeded(const RemoteAppMessage &message);

    // Start-up clean-ups.
    void cleanInvalidFavoriteLinks();
    void loadWebSearchProviders();
    void trimClipboardHistoryToLimit();
    void cleanupOlderClipboardImages();

    // Links and web search.
    static std::optional<QString> normalizedWebURL(const QString &text);
    void insertLink(const SavedLink &link);
    void removeLegacyClipboardLinksIfNeeded();
    // The result page for the query; invalid when there is none to open.
    static QUrl webSearchURL(const WebSearchProvider &provider, const QString &query);

    // Clipboard history.
    void deleteLocalClipboardImageFile(const ClipboardItem &item);
    void copyImage(const QString &path);
    void copyFile(const QString &path);
    void showClipboardTextTooLong();
    void showClipboardFailure(const QString &message);
    // The latest image copy back; a decode that finishes after a later
    // copy is dropped.
    quint64 m_copyImageGeneration = 0;
    void persistRecords();
    void savePrayerNotificationStates();
    // What could not be written is tried again on a timer, the tries
    // further apart while the disk keeps refusing, never more than the
    // longest delay apart, so a change is on disk soon after there is
    // room again.
    static constexpr std::chrono::milliseconds unsavedRetryFirstDelay{1000};
    static constexpr std::chrono::milliseconds unsavedRetryLongestDelay{10000};
    void scheduleUnsavedRetry();

    // File Tray: already checked and standardised files, in one change.
    void insertFileTrayURLs(const QList<QUrl> &present);
    void tellFileTrayNotHeld(const QString &message);

    // Wallpapers: a uniformly random index below the bound.
    quint32 randomWallpaperIndex(quint32 bound);

    ClipboardService &clipboardService();
    WallpaperService &wallpaperService();
    EdgeAlertLifetime &calendarAlertLifetime();
    EdgeAlertLifetime &prayerAlertLifetime();

    void notifyChromeNeedsLayout();
    void writeSetting(const QString &key, const QJsonValue &value);
    void announce() { Q_EMIT changed(); }
    // A refresh that finds what was already there is no news: every view
    // would lay itself out and paint again for it, on each periodic answer.
    template <typename T>
    void assign(T &field, T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (field == value)
                return;
        }
        field = std::move(value);
        announce();
    }

    const PlatformPorts m_ports;
    Preferences &m_preferences;
    Clock &m_clock;

    // Private stored state, in declaration order.
    LocalStore m_store;
    bool m_hasLoadedPersistedState = false;
    bool m_hasStarted = false;
    std::unique_ptr<CalendarService> m_calendarService;
    std::unique_ptr<RemindersService> m_remindersService;
    std::unique_ptr<NotesService> m_notesService;
    std::unique_ptr<PrayerTimesService> m_prayerTimesService;
    std::unique_ptr<WeatherService> m_weatherService;
    std::unique_ptr<NotificationService> m_notificationService;
    std::unique_ptr<RemoteAppMessageService> m_remoteMessageService;
    std::unique_ptr<NowPlayingService> m_nowPlayingService;
    std::unique_ptr<QuranAudioManager> m_quranAudioManager;
    std::unique_ptr<SoundscapeAudioManager> m_soundscapeAudioManager;
    std::unique_ptr<KeepAwakeManager> m_keepAwakeManager;
    std::unique_ptr<ClipboardService> m_clipboardService;
    std::unique_ptr<WallpaperService> m_wallpaperService;
    QList<QMetaObject::Connection> m_subscriptions;
    ScheduledWork m_refreshTimer;
    QDateTime m_tickOrigin;
    QDateTime m_nextTickAt;
    QDateTime m_nextDayChange;
    bool m_isTicking = false;
    ScheduledWork m_eventKitRefreshTask;
    // The first store change the pending refresh waits to show.
    QDateTime m_firstUnshownStoreChange;
    ScheduledWork m_firstRefreshTask;
    ScheduledWork m_notesLoadTask;
    QDateTime m_lastSlowRefresh;
    QDateTime m_lastRemoteMessageCheck;
    QDateTime m_lastPomodoroPersist;
    QDateTime m_lastAlertCheck;
    QDateTime m_lastAppleWakeRefresh;
    NowPlayingRefreshGate m_nowPlayingRefreshGate;
    ScheduledWork m_clipboardPulseResetWorkItem;
    ScheduledWork m_unsavedRetry;
    std::chrono::milliseconds m_unsavedRetryDelay = unsavedRetryFirstDelay;
    QSet<QString> m_firedCalendarAlertKeys;
    QSet<QString> m_firedPrayerAlertKeys;
    // The latest prayer-times fetch; an answer to an older one is dropped.
    quint64 m_prayerFetchGeneration = 0;
    // The latest File Tray share and now-playing request, likewise.
    quint64 m_fileShareGeneration = 0;
    quint64 m_nowPlayingGeneration = 0;
    void shareFileTrayFiles(quint64 generation, const SharingDevice &device, const QList<QUrl> &files);
    QSet<QString> m_firedReminderAlertKeys;
    QHash<PrayerName, QDateTime> m_snoozedPrayerDates;
    QHash<QString, QDateTime> m_snoozedReminderDates;
    void setRemindersWithOpenCount(QList<ReminderItem> fetched, qsizetype openInAll, const QSet<QString> &hidden);
    qsizetype m_openReminderCount = 0;
    std::unique_ptr<EdgeAlertLifetime> m_calendarAlertLifetime;
    std::unique_ptr<EdgeAlertLifetime> m_prayerAlertLifetime;
    // Where the remote messages come from and which build this is; the
    // build's own values unless a test points them elsewhere.
    std::function<std::optional<QUrl>()> m_remoteMessageFeedURL;
    QString m_buildNumberText;
    // Replaced by tests with a seeded generator.
    std::function<quint32(quint32 bound)> m_wallpaperRandom;

    friend class AppStateTestAccess;
};

#undef AMVO_PUBLISHED
