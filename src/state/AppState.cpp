/*
 * Builds the application's state from the stored preferences, creates its services and defines
 * many of the setters its published properties change through. A setter first passes its value to
 * assign(), which stores it and emits changed() only when it differs, and then does its own
 * follow-up work: writing a preference, planning notifications, telling an alert's lifetime or
 * asking the shell for a new layout. That follow-up runs even when the value was the same. The
 * constructor fills the members directly and so triggers none of this. The clipboard and wallpaper
 * services and the two alert lifetimes are created on first use.
 */
#include "AppState.h"

#include "core/AlertCategory.h"
#include "core/L10n.h"
#include "core/RailLayout.h"
#include "core/TovikVersion.h"
#include "platform/Clipboard.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "services/CalendarService.h"
#include "services/ClipboardService.h"
#include "services/KeepAwakeManager.h"
#include "services/NotesService.h"
#include "services/NotificationService.h"
#include "services/NowPlayingService.h"
#include "services/PrayerTimesService.h"
#include "services/QuranAudioManager.h"
#include "services/RemindersService.h"
#include "services/RemoteAppMessageConfiguration.h"
#include "services/RemoteAppMessageService.h"
#include "services/SoundscapeAudioManager.h"
#include "services/WallpaperService.h"
#include "services/WeatherService.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// "When it holds a Bool": only a stored false gives false.
bool boolOrTrue(const Preferences &preferences, const QString &key)
{
    // Used for settings that are on until switched off: a missing key, or a value of another type
    // such as the text "false", also reads as true.
    const QJsonValue stored = preferences.value(key);
    return stored.isBool() ? stored.toBool() : true;
}

template <typename E>
E enumSetting(const Preferences &preferences, const QString &key, E fallback)
{
    // A stored name that matches no enumerator is treated like a missing one, so the result is
    // always a valid value of the enumeration.
    const std::optional<QString> text = preferences.string(key);
    if (!text)
        return fallback;
    return fromRawValue<E>(*text).value_or(fallback);
}

QMap<QString, int> leadMinutesSetting(const Preferences &preferences)
{
    // The map is taken whole or not at all. One entry that is not a whole number discards the
    // others as well: {"a": 10, "b": 7.5} gives an empty map, not one with only "a".
    const QJsonValue stored = preferences.value(QStringLiteral("calendarAlertLeadMinutesByEventID"));
    if (!stored.isObject())
        return {};
    QMap<QString, int> result;
    const QJsonObject object = stored.toObject();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const QJsonValue minutes = entry.value();
        if (!minutes.isDouble() || std::trunc(minutes.toDouble()) != minutes.toDouble())
            return {};
        result.insert(entry.key(), minutes.toInt());
    }
    return result;
}

} // namespace

// Members are initialised in the order the class declares them, and the published ones come before
// m_ports, m_preferences and m_clock. Their initialisers must therefore read from the ports
// parameter; using m_preferences there would touch a reference that is not bound yet. The services
// follow m_ports, m_clock and m_store. The ports dereferenced here, such as preferences, clock,
// eventStore and streamPlayers, must not be null.
AppState::AppState(const PlatformPorts &ports, std::optional<QString> storeDirectory, QObject *parent)
    : QObject(parent)
    , m_isExpanded(false)
    , m_isDockRevealed(false)
    , m_isLoadingTodayWeather(false)
    , m_todayWeatherStatusTint(StatusTint::secondary)
    , m_webSearchProviders(WebSearchProvider::defaults())
    , m_selectedWebSearchProviderID(
          ports.preferences->string(QStringLiteral("selectedWebSearchProviderID")).value_or(QStringLiteral("google")))
    , m_clipboardHistoryLimit(loadClipboardHistoryLimit(*ports.preferences))
    , m_fileTrayAirDropStatusTint(StatusTint::secondary)
    , m_systemAccessStatusTint(StatusTint::secondary)
    , m_showMinimizeAllAppsButton(boolOrTrue(*ports.preferences, QStringLiteral("showMinimizeAllAppsButton")))
    , m_isLoadingPrayers(false)
    , m_prayerStatusTint(StatusTint::secondary)
    , m_isLoadingAppleNotes(false)
    , m_isLoadingAppleNoteFolders(false)
    , m_selectedAppleNoteFolderID(
          ports.preferences->string(QStringLiteral("selectedAppleNoteFolderID")).value_or(QString()))
    , m_nowPlaying(NowPlayingItem::idle())
    , m_wallpaperLibrary(enumSetting(*ports.preferences, QStringLiteral("wallpaperLibrary"), WallpaperLibrary::noir))
    , m_wallpaperApplyToAllDisplays(ports.preferences->boolean(QStringLiteral("wallpaperApplyToAllDisplays")))
    , m_isLoadingWallpaper(false)
    , m_isApplyingWallpaper(false)
    , m_wallpaperStatusTint(StatusTint::secondary)
    , m_wallpaperLocalFolderName(
          ports.preferences->string(QStringLiteral("wallpaperLocalFolderName")).value_or(QString()))
    , m_calendarAlertLeadMinutesByEventID(leadMinutesSetting(*ports.preferences))
    , m_focusAlertsEnabled(AlertCategories::isEnabled(AlertCategory::focus, *ports.preferences))
    , m_calendarAlertsEnabled(AlertCategories::isEnabled(AlertCategory::calendar, *ports.preferences))
    , m_prayerAlertsEnabled(AlertCategories::isEnabled(AlertCategory::prayer, *ports.preferences))
    , m_reminderAlertsEnabled(AlertCategories::isEnabled(AlertCategory::reminder, *ports.preferences))
    , m_pomodoroAlertVisible(false)
    , m_clipboardPulse(0)
    , m_clipboardAnimationEnabled(boolOrTrue(*ports.preferences, QStringLiteral("clipboardAnimationEnabled")))
    , m_clipboardPulseActive(false)
    , m_railModuleOrder(loadRailModuleOrder(*ports.preferences))
    , m_hiddenRailModules(loadHiddenRailModules(*ports.preferences))
    , m_isReorderingRail(false)
    , m_isDraggingFromRail(false)
    , m_selectedModule(RailModule::today)
    , m_railEdge(enumSetting(*ports.preferences, QStringLiteral("railEdge"), RailEdge::right))
    , m_railSize(loadRailSize(*ports.preferences))
    , m_railDisplayMode(enumSetting(*ports.preferences, QStringLiteral("railDisplayMode"), RailDisplayMode::primary))
    , m_showEdgeHandle(boolOrTrue(*ports.preferences, QStringLiteral("showEdgeHandle")))
    , m_railVerticalPosition(
          enumSetting(*ports.preferences, QStringLiteral("railVerticalPosition"), RailVerticalPosition::center))
    , m_statusMenuOpenHoldDuration(
          ports.preferences->number(QStringLiteral("statusMenuOpenHoldDuration")).value_or(4.0))
    , m_ports(ports)
    , m_preferences(*ports.preferences)
    , m_clock(*ports.clock)
    , m_store(std::move(storeDirectory))
    , m_calendarService(std::make_unique<CalendarService>(*ports.eventStore, *ports.clock))
    , m_remindersService(std::make_unique<RemindersService>(*ports.eventStore, *ports.clock))
    , m_notesService(std::make_unique<NotesService>(*ports.notesScriptRunner))
    , m_prayerTimesService(std::make_unique<PrayerTimesService>(ports.network, *ports.clock))
    , m_weatherService(std::make_unique<WeatherService>(ports.network, *ports.clock))
    , m_notificationService(std::make_unique<NotificationService>(*ports.preferences, *ports.clock,
                                                                  *ports.notificationCenter, *ports.alertSoundPlayer))
    , m_remoteMessageService(std::make_unique<RemoteAppMessageService>(ports.network))
    , m_nowPlayingService(std::make_unique<NowPlayingService>(ports.mediaPlayers, ports.processRunner, *ports.clock,
                                                              nullptr, ports.soundServerEvents))
    , m_quranAudioManager(
          std::make_unique<QuranAudioManager>(*ports.preferences, *ports.streamPlayers, *ports.clock))
    , m_soundscapeAudioManager(std::make_unique<SoundscapeAudioManager>(ports.loopPlayers))
    , m_keepAwakeManager(std::make_unique<KeepAwakeManager>(*ports.preferences, *ports.clock, ports.idleSleepInhibitor,
                                                            ports.powerSources))
    , m_lastSlowRefresh(Clock::distantPast())
    , m_lastRemoteMessageCheck(Clock::distantPast())
    , m_lastPomodoroPersist(Clock::distantPast())
    , m_lastAlertCheck(Clock::distantPast())
    , m_lastAppleWakeRefresh(Clock::distantPast())
    , m_remoteMessageFeedURL([]() -> std::optional<QUrl> {
        // The configuration is looked up on each call, and a build without one gives no address at
        // all.
        const std::optional<RemoteAppMessageConfiguration> configuration = RemoteAppMessageConfiguration::fromBuild();
        return configuration ? std::optional<QUrl>(configuration->feedURL) : std::nullopt;
    })
    , m_buildNumberText(TovikVersion::build())
{
    // The stored rail size went straight into its member without passing a setter, so the layout
    // scale has to be set here to match: 1.25 for the large rail, 1.0 for the standard one.
    RailLayout::setScaleFactor(m_railSize == RailSize::large ? 1.25 : 1.0);
    // Called with the result of a record's save. It edits a copy of the set and hands that to the
    // setter, because changing the member in place would leave views unaware; a repeated failure
    // of the same record leaves the set equal and announces nothing.
    m_store.setSaveObserver(this, [this](LocalStore::Key key, bool saved) {
        QSet<LocalStore::Key> unsaved = m_unsavedRecords;
        if (saved)
            unsaved.remove(key);
        else
            unsaved.insert(key);
        setUnsavedRecords(unsaved);
        // Asked after a success as well as a failure, and only once the set is up to date, so the
        // retry is planned from the records that are unsaved now.
        scheduleUnsavedRetry();
    });
    connect(m_nowPlayingService.get(), &NowPlayingService::muteMayHaveChanged, this, &AppState::refreshNowPlaying);
}

// Defined here and not in the header because the header only forward-declares the services, and
// destroying their unique_ptr members needs the complete types included above. The empty observer
// replaces the one on the clipboard, so a later clipboard change cannot call into a destroyed
// state. A state that never started, or has no clipboard port, leaves the clipboard alone.
AppState::~AppState()
{
    // The clipboard outlives the state.
    if (m_hasStarted && m_ports.clipboard)
        m_ports.clipboard->setChangeObserver({});
}

// MARK: Stored settings

int AppState::loadClipboardHistoryLimit(const Preferences &preferences)
{
    // Only an exact match counts, with no rounding to the nearest choice: 20 stays 20, while 25,
    // 20.5 or a missing value gives 40. The list repeats clipboardHistoryLimitOptions, so a new
    // choice has to be added in both places or it will be lost at the next start.
    const std::optional<double> stored = preferences.number(QStringLiteral("clipboardHistoryLimit"));
    if (stored) {
        for (int allowed : {10, 20, 30, 40}) {
            if (*stored == allowed)
                return allowed;
        }
    }
    return 40;
}

QList<RailModule> AppState::loadRailModuleOrder(const Preferences &preferences)
{
    // The result holds every module exactly once, whatever was stored. Unknown names and repeats
    // are skipped here, and the loop further down fills in what is missing.
    QList<RailModule> order;
    for (const QString &name : preferences.stringList(QStringLiteral("railModuleOrder")).value_or(QStringList())) {
        if (const std::optional<RailModule> module = fromRawValue<RailModule>(name); module && !order.contains(*module))
            order.append(*module);
    }
    // Noted before the missing modules are filled in; afterwards the order contains Today in every
    // case and the question could no longer be answered.
    const bool storedToday = order.contains(RailModule::today);
    // Modules the stored order does not know go to the end in declaration order, so a new module
    // shows up without disturbing the order the user chose.
    for (RailModule module : allCases<RailModule>()) {
        if (!order.contains(module))
            order.append(module);
    }
    // An order stored before the Today module existed puts it first.
    if (!storedToday) {
        // The loop above has already added Today somewhere behind the stored modules, so it is
        // taken out first; prepending alone would list it twice.
        order.removeAll(RailModule::today);
        order.prepend(RailModule::today);
    }
    return order;
}

QSet<RailModule> AppState::loadHiddenRailModules(const Preferences &preferences)
{
    // Names that match no module are dropped, and with nothing stored no module is hidden.
    QSet<RailModule> hidden;
    for (const QString &name : preferences.stringList(QStringLiteral("hiddenRailModules")).value_or(QStringList())) {
        if (const std::optional<RailModule> module = fromRawValue<RailModule>(name))
            hidden.insert(*module);
    }
    return hidden;
}

RailSize AppState::loadRailSize(const Preferences &preferences)
{
    // A missing setting compares unequal to the text, so it gives the standard size, as does any
    // text other than "large".
    return preferences.string(QStringLiteral("railSize")) == u"large" ? RailSize::large : RailSize::standard;
}

void AppState::writeSetting(const QString &key, const QJsonValue &value)
{
    m_preferences.setValue(key, value);
}

void AppState::notifyChromeNeedsLayout()
{
    // The setters call this after assigning, so the shell lays out from the new value. Nothing
    // happens until the shell has installed its callback.
    if (onChromeNeedsLayout)
        onChromeNeedsLayout();
}

// MARK: Published properties without an observer

#define AMVO_PLAIN_SETTER(Type, name, setter) \
    void AppState::setter(Type value) { assign(m_##name, std::move(value)); }

// Each setter made by this macro only assigns and announces; none of them writes a preference or a
// record. That holds even for wallpaperLocalFolderName, which the constructor reads from the
// preferences. A property that needs follow-up work gets a handwritten setter instead. Type and
// names must match the property's AMVO_PUBLISHED entry in the header.
AMVO_PLAIN_SETTER(QList<CalendarEvent>, calendarEvents, setCalendarEvents)
AMVO_PLAIN_SETTER(QString, calendarStatusMessage, setCalendarStatusMessage)
AMVO_PLAIN_SETTER(std::optional<TodayWeather>, todayWeather, setTodayWeather)
AMVO_PLAIN_SETTER(bool, isLoadingTodayWeather, setIsLoadingTodayWeather)
AMVO_PLAIN_SETTER(QString, todayWeatherStatusDetail, setTodayWeatherStatusDetail)
AMVO_PLAIN_SETTER(StatusTint, todayWeatherStatusTint, setTodayWeatherStatusTint)
AMVO_PLAIN_SETTER(QList<SavedLink>, links, setLinks)
AMVO_PLAIN_SETTER(QList<WebSearchProvider>, webSearchProviders, setWebSearchProviders)
AMVO_PLAIN_SETTER(QList<ClipboardItem>, clipboardItems, setClipboardItems)
AMVO_PLAIN_SETTER(QList<FileTrayItem>, fileTrayItems, setFileTrayItems)
AMVO_PLAIN_SETTER(QSet<QUuid>, selectedFileTrayIDs, setSelectedFileTrayIDs)
AMVO_PLAIN_SETTER(QString, fileTrayAirDropStatusMessage, setFileTrayAirDropStatusMessage)
AMVO_PLAIN_SETTER(StatusTint, fileTrayAirDropStatusTint, setFileTrayAirDropStatusTint)
AMVO_PLAIN_SETTER(QString, systemAccessStatusMessage, setSystemAccessStatusMessage)
AMVO_PLAIN_SETTER(StatusTint, systemAccessStatusTint, setSystemAccessStatusTint)
AMVO_PLAIN_SETTER(QList<ReminderItem>, reminders, setReminders)
AMVO_PLAIN_SETTER(QSet<QString>, pendingReminderIDs, setPendingReminderIDs)
AMVO_PLAIN_SETTER(RemindersConnectionState, remindersConnection, setRemindersConnection)
AMVO_PLAIN_SETTER(PrayerSettings, prayerSettings, setPrayerSettings)
AMVO_PLAIN_SETTER(std::optional<PrayerDay>, prayerDay, setPrayerDay)
AMVO_PLAIN_SETTER(bool, isLoadingPrayers, setIsLoadingPrayers)
AMVO_PLAIN_SETTER(QString, prayerStatusDetail, setPrayerStatusDetail)
AMVO_PLAIN_SETTER(StatusTint, prayerStatusTint, setPrayerStatusTint)
AMVO_PLAIN_SETTER(QList<AppleNoteItem>, appleNotes, setAppleNotes)
AMVO_PLAIN_SETTER(QList<AppleNoteFolder>, appleNoteFolders, setAppleNoteFolders)
AMVO_PLAIN_SETTER(bool, isLoadingAppleNotes, setIsLoadingAppleNotes)
AMVO_PLAIN_SETTER(bool, isLoadingAppleNoteFolders, setIsLoadingAppleNoteFolders)
AMVO_PLAIN_SETTER(NowPlayingItem, nowPlaying, setNowPlaying)
AMVO_PLAIN_SETTER(QList<WallpaperCandidate>, wallpaperItems, setWallpaperItems)
AMVO_PLAIN_SETTER(std::optional<WallpaperCandidate>, wallpaperCandidate, setWallpaperCandidate)
AMVO_PLAIN_SETTER(bool, isLoadingWallpaper, setIsLoadingWallpaper)
AMVO_PLAIN_SETTER(bool, isApplyingWallpaper, setIsApplyingWallpaper)
AMVO_PLAIN_SETTER(QString, wallpaperStatusDetail, setWallpaperStatusDetail)
AMVO_PLAIN_SETTER(StatusTint, wallpaperStatusTint, setWallpaperStatusTint)
AMVO_PLAIN_SETTER(QString, wallpaperLocalFolderName, setWallpaperLocalFolderName)
AMVO_PLAIN_SETTER(PomodoroState, pomodoro, setPomodoro)
AMVO_PLAIN_SETTER(int, clipboardPulse, setClipboardPulse)
AMVO_PLAIN_SETTER(bool, isReorderingRail, setIsReorderingRail)
AMVO_PLAIN_SETTER(bool, isDraggingFromRail, setIsDraggingFromRail)
AMVO_PLAIN_SETTER(QSet<LocalStore::Key>, unsavedRecords, setUnsavedRecords)
AMVO_PLAIN_SETTER(QSet<QString>, unsavedClipboardPictures, setUnsavedClipboardPictures)

#undef AMVO_PLAIN_SETTER

// A status message with its detail: a new message clears the detail of the
// one before, so a tooltip never explains a message that is gone.

void AppState::setTodayWeatherStatusMessage(QString value)
{
    // Callers that have a detail must set it after the message, since this setter clears it, even
    // when the message is the same as before. The prayer and wallpaper pairs work the same way.
    assign(m_todayWeatherStatusMessage, std::move(value));
    setTodayWeatherStatusDetail(QString());
}

void AppState::setPrayerStatusMessage(QString value)
{
    assign(m_prayerStatusMessage, std::move(value));
    setPrayerStatusDetail(QString());
}

void AppState::setWallpaperStatusMessage(QString value)
{
    assign(m_wallpaperStatusMessage, std::move(value));
    setWallpaperStatusDetail(QString());
}

// MARK: Observed properties: settings written under their own name

void AppState::setSelectedWebSearchProviderID(QString value)
{
    assign(m_selectedWebSearchProviderID, std::move(value));
    // The argument has been moved from by now, so the preference is written from the member.
    writeSetting(QStringLiteral("selectedWebSearchProviderID"), m_selectedWebSearchProviderID);
}

void AppState::setSelectedAppleNoteFolderID(QString value)
{
    assign(m_selectedAppleNoteFolderID, std::move(value));
    writeSetting(QStringLiteral("selectedAppleNoteFolderID"), m_selectedAppleNoteFolderID);
}

void AppState::setWallpaperApplyToAllDisplays(bool value)
{
    assign(m_wallpaperApplyToAllDisplays, value);
    writeSetting(QStringLiteral("wallpaperApplyToAllDisplays"), m_wallpaperApplyToAllDisplays);
}

void AppState::setCalendarAlertLeadMinutesByEventID(AlertLeadMinutesByEventID value)
{
    assign(m_calendarAlertLeadMinutesByEventID, std::move(value));
    // Event identifiers become the keys and whole minutes the values, for example {"event": 10},
    // which is the form leadMinutesSetting() accepts at the next start.
    QJsonObject object;
    for (auto entry = m_calendarAlertLeadMinutesByEventID.cbegin(); entry != m_calendarAlertLeadMinutesByEventID.cend();
         ++entry)
        object.insert(entry.key(), entry.value());
    writeSetting(QStringLiteral("calendarAlertLeadMinutesByEventID"), object);
    // The notifications depend on the lead times, so they are planned again for the events held
    // now, after the member has its new value.
    scheduleCalendarNotifications(m_calendarEvents);
}

// This setter and the three after it differ only in their category, which has to be the one the
// constructor passes to AlertCategories::isEnabled() for the same member.
void AppState::setFocusAlertsEnabled(bool value)
{
    assign(m_focusAlertsEnabled, value);
    updateAlertPreference(AlertCategory::focus, value);
}

void AppState::setCalendarAlertsEnabled(bool value)
{
    assign(m_calendarAlertsEnabled, value);
    updateAlertPreference(AlertCategory::calendar, value);
}

void AppState::setPrayerAlertsEnabled(bool value)
{
    assign(m_prayerAlertsEnabled, value);
    updateAlertPreference(AlertCategory::prayer, value);
}

void AppState::setReminderAlertsEnabled(bool value)
{
    assign(m_reminderAlertsEnabled, value);
    updateAlertPreference(AlertCategory::reminder, value);
}

// MARK: Observed properties: alerts and records

void AppState::setPrayerNotificationStates(PrayerNotificationStates value)
{
    assign(m_prayerNotificationStates, std::move(value));
    // While the records are still being loaded only the value in memory changes. Saving at that
    // point could replace the record on disk with a state that does not yet include it.
    if (!m_hasLoadedPersistedState)
        return;
    savePrayerNotificationStates();
    schedulePrayerNotifications();
}

void AppState::setActivePrayerAlert(std::optional<ActivePrayerAlert> value)
{
    // Showing and clearing an alert both go through here, so the lifetime hears of an alert that
    // is dismissed early as well as of a new one. When the lifetime runs its callback, that
    // callback comes back to this setter with no alert. The member is tested and not the argument,
    // which has been moved from.
    assign(m_activePrayerAlert, std::move(value));
    prayerAlertLifetime().setActive(m_activePrayerAlert.has_value(), m_clock.now());
    notifyChromeNeedsLayout();
}

void AppState::setActiveCalendarAlert(std::optional<CalendarEvent> value)
{
    assign(m_activeCalendarAlert, std::move(value));
    // The same pairing as for the prayer alert: the member is set first, then the lifetime is told
    // whether an alert is present.
    calendarAlertLifetime().setActive(m_activeCalendarAlert.has_value(), m_clock.now());
    notifyChromeNeedsLayout();
}

void AppState::setActiveReminderAlert(std::optional<ActiveReminderAlert> value)
{
    // Unlike the prayer and calendar alerts, a reminder alert has no lifetime object here; it
    // stays until this setter is called again.
    assign(m_activeReminderAlert, std::move(value));
    notifyChromeNeedsLayout();
}

void AppState::setPomodoroAlertVisible(bool value)
{
    assign(m_pomodoroAlertVisible, value);
    notifyChromeNeedsLayout();
}

void AppState::setClipboardPulseActive(bool value)
{
    assign(m_clipboardPulseActive, value);
    notifyChromeNeedsLayout();
}

EdgeAlertLifetime &AppState::calendarAlertLifetime()
{
    // Created by the first call, which comes from setActiveCalendarAlert(). The callback clears
    // the alert through the setter and not through the member, so views are told and the shell
    // lays out again. It may capture this because the state owns the lifetime.
    if (!m_calendarAlertLifetime)
        m_calendarAlertLifetime = std::make_unique<EdgeAlertLifetime>(m_clock, [this] { setActiveCalendarAlert(std::nullopt); });
    return *m_calendarAlertLifetime;
}

EdgeAlertLifetime &AppState::prayerAlertLifetime()
{
    // Built and used like the calendar alert's lifetime, with its own instance so that the two
    // alerts run independently.
    if (!m_prayerAlertLifetime)
        m_prayerAlertLifetime = std::make_unique<EdgeAlertLifetime>(m_clock, [this] { setActivePrayerAlert(std::nullopt); });
    return *m_prayerAlertLifetime;
}

ClipboardService &AppState::clipboardService()
{
    // The signals are connected in the same block that creates the service, so each is connected
    // once however often this is called. The clipboard port is dereferenced here and must be
    // present, although the destructor allows for its absence.
    if (!m_clipboardService) {
        m_clipboardService = std::make_unique<ClipboardService>(
            *m_ports.clipboard, m_store.subdirectory(QStringLiteral("Clipboard")), m_clock);
        connect(m_clipboardService.get(), &ClipboardService::textTooLongToKeep, this,
                &AppState::showClipboardTextTooLong);
        connect(m_clipboardService.get(), &ClipboardService::tooManyFormatsToKeep, this, [this] {
            showClipboardFailure(L10n::text(QStringLiteral("A copy offered in too many formats was not kept."),
                                            QStringLiteral("A copy offered in too many formats was not kept.")));
        });
        // The full set is read back from the service each time, so pictures written since the last
        // report drop out of it too. It is stored before the retry is planned, which then sees the
        // current set.
        connect(m_clipboardService.get(), &ClipboardService::unsavedPicturesReported, this, [this] {
            setUnsavedClipboardPictures(m_clipboardService->unsavedPictures());
            scheduleUnsavedRetry();
        });
    }
    return *m_clipboardService;
}

WallpaperService &AppState::wallpaperService()
{
    // The four ports are handed on as they are, without being dereferenced here. The service keeps
    // its files in a folder below the store's directory, so a state created with its own store
    // directory has its own wallpapers folder as well.
    if (!m_wallpaperService)
        m_wallpaperService = std::make_unique<WallpaperService>(
            WallpaperService::Ports{m_ports.network, m_ports.archives, m_ports.folderChooser, m_ports.desktopPicture}, m_preferences,
            m_store.subdirectory(QStringLiteral("Wallpapers")));
    return *m_wallpaperService;
}
