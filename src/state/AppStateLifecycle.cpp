// Start-up, the one-second tick, persistence and the system observers.
#include "AppState.h"

#include <algorithm>

#include "core/AlertCategory.h"
#include "core/L10n.h"
#include "platform/Clipboard.h"
#include "base/Clock.h"
#include "platform/EventStore.h"
#include "base/Preferences.h"
#include "platform/SystemWakeMonitor.h"
#include "services/CalendarService.h"
#include "services/ClipboardService.h"
#include "services/NotificationService.h"
#include "services/NowPlayingService.h"
#include "services/RemindersService.h"

#include <QDir>
#include <QJsonObject>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

QDateTime nextLocalMidnight(const QDateTime &now)
{
    return QDateTime(now.toLocalTime().date().addDays(1), QTime(0, 0)).toUTC();
}

} // namespace

void AppState::start()
{
    if (m_hasStarted)
        return;
    m_hasStarted = true;

    AlertCategories::preserveLegacySounds(m_preferences);
    loadPersistedRecords();
    m_hasLoadedPersistedState = true;

    cleanInvalidFavoriteLinks();
    loadWebSearchProviders();
    trimClipboardHistoryToLimit();
    cleanupOlderClipboardImages();

    // The old 16-minute default is replaced once; a user who chooses 16
    // minutes afterwards keeps them.
    PomodoroState pomodoro = m_pomodoro;
    if (!m_preferences.boolean(focusDurationMigrationKey)) {
        pomodoro.migrateDefaultFocusDurationIfNeeded();
        m_preferences.setValue(focusDurationMigrationKey, true);
    }
    setPomodoro(pomodoro);
    pomodoro.reconcileAfterLaunch(m_clock.now());
    setPomodoro(pomodoro);

    schedulePrayerNotifications();
    if (!m_reminderAlertsEnabled)
        m_notificationService->cancelPendingNotifications({QStringLiteral("reminder-")});
    deactivateHiddenModules();
    // Stored settings may hide the module selected at construction (today).
    ensureSelectedModuleIsVisible();
    observeAppleDataInvalidation();
    m_notificationService->prepareAlertSounds();
    m_notificationService->requestPermission();
    m_lastSlowRefresh = m_clock.now();
    checkRemoteMessageIfNeeded(true);

    m_tickOrigin = m_clock.now();
    m_nextDayChange = nextLocalMidnight(m_tickOrigin);
    // Whatever changes what the tick looks at is announced; a clipboard
    // copy is not, so the clipboard says so itself.
    connect(this, &AppState::changed, this, &AppState::scheduleNextTick);
    if (m_ports.clipboard) {
        // Copies from now on are read; one made before the first wake
        // would otherwise count as seen.
        clipboardService();
        m_ports.clipboard->setChangeObserver([this] {
            m_refreshTimer.cancel();
            scheduleNextTick();
        });
    }
    scheduleNextTick();
    m_firstRefreshTask = m_clock.after(1600ms, [this] { runFirstRefresh(); });
}

void AppState::loadPersistedRecords()
{
    setLinks(m_store.loadList<SavedLink>(LocalStore::Key::links).value_or(QList<SavedLink>()));
    setClipboardItems(m_store.loadList<ClipboardItem>(LocalStore::Key::clipboardItems).value_or(QList<ClipboardItem>()));
    setPrayerSettings(m_store.loadRecord<PrayerSettings>(LocalStore::Key::prayerSettings).value_or(PrayerSettings()));
    setPrayerDay(m_store.loadRecord<PrayerDay>(LocalStore::Key::prayerDay));
    const auto states = m_store.load(LocalStore::Key::prayerNotificationStates,
                                     [](const QJsonValue &json) -> std::optional<QMap<QString, bool>> {
                                         if (!json.isObject())
                                             return std::nullopt;
                                         QMap<QString, bool> result;
                                         const QJsonObject object = json.toObject();
                                         for (auto entry = object.begin(); entry != object.end(); ++entry) {
                                             if (!entry.value().isBool())
                                                 return std::nullopt;
                                             result.insert(entry.key(), entry.value().toBool());
                                         }
                                         return result;
                                     });
    setPrayerNotificationStates(states.value_or(QMap<QString, bool>()));
    setPomodoro(m_store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).value_or(PomodoroState()));
}

void AppState::runFirstRefresh()
{
    refreshCalendarEvents();
    refreshReminders();
    refreshAppleNoteFolders(false);
    refreshAppleNotes(false);
    refreshNowPlaying();
    refreshPrayerTimesIfNeeded();
    refreshTodayWeather(false);
}

QDateTime AppState::nextTickDue() const
{
    const QDateTime now = m_clock.now();
    QDateTime due = m_lastSlowRefresh.addMSecs(qint64(slowRefreshInterval * 1000) + 1);
    const auto offer = [&due](const QDateTime &moment) {
        if (moment.isValid() && moment < due)
            due = moment;
    };
    offer(m_lastRemoteMessageCheck.addMSecs(qint64(remoteMessageCheckInterval * 1000) + 1));
    // A running period is shown counting down, and its end is noticed
    // within the second.
    if (m_pomodoro.isRunning || m_pomodoro.finishedPendingNotification)
        offer(now);
    if (m_calendarAlertLifetime && m_calendarAlertLifetime->deadline())
        offer(*m_calendarAlertLifetime->deadline());
    if (m_prayerAlertLifetime && m_prayerAlertLifetime->deadline())
        offer(*m_prayerAlertLifetime->deadline());
    // A copy the clipboard announced and the tick has not read yet.
    if (!isHidden(RailModule::links) && m_clipboardService && m_ports.clipboard
        && m_ports.clipboard->changeCount() != m_clipboardService->lastChangeCount())
        offer(now);
    // While the players are being asked, the answer plans the next look.
    if (!isHidden(RailModule::nowPlaying) && !m_nowPlayingRefreshGate.isRefreshing)
        offer(m_nowPlayingService->nextRefreshDue(nowPlayingRefreshInterval()));
    if (const std::optional<QDateTime> alert = nextAlertCheckDue())
        offer(*alert);
    // The day on screen turns.
    offer(m_nextDayChange);
    // The open card's times and countdowns are read again every second.
    if (m_isExpanded)
        offer(now);
    return due;
}

void AppState::scheduleNextTick()
{
    if (!m_hasStarted || m_isTicking)
        return;
    const QDateTime now = m_clock.now();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // The tick keeps the beat it had when it ran every second: it runs on a
    // whole second after the start, the first one at or after the moment
    // due (and always after now).
    qint64 originMs = m_tickOrigin.toMSecsSinceEpoch();
    if (originMs > nowMs) {
        // The wall clock was set back.
        m_tickOrigin = now;
        originMs = nowMs;
    }
    const qint64 dueMs = std::max(nextTickDue().toMSecsSinceEpoch(), nowMs + 1);
    const qint64 atMs = originMs + (dueMs - originMs + 999) / 1000 * 1000;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(atMs, QTimeZone::utc());
    // An earlier wake already armed looks again when it runs.
    if (m_refreshTimer.isPending() && m_nextTickAt > now && m_nextTickAt <= at)
        return;
    m_nextTickAt = at;
    m_refreshTimer = m_clock.after(std::chrono::milliseconds(atMs - nowMs), [this] { runScheduledTick(); });
}

void AppState::runScheduledTick()
{
    m_isTicking = true;
    tick();
    m_isTicking = false;
    scheduleNextTick();
}

void AppState::tick()
{
    calendarAlertLifetime().expireIfNeeded();
    prayerAlertLifetime().expireIfNeeded();

    const QDateTime now = m_clock.now();
    PomodoroState pomodoro = m_pomodoro;
    pomodoro.reconcileAfterLaunch(now);
    const bool finished = pomodoro.finishedPendingNotification;
    pomodoro.finishedPendingNotification = false;
    const bool pomodoroMoved = pomodoro != m_pomodoro;
    if (pomodoroMoved)
        setPomodoro(pomodoro);

    // Clipboard capture follows the Links module, not the File Tray. The
    // read runs elsewhere; a new entry arrives later.
    // The service belongs to this state and takes its reads with it.
    if (!isHidden(RailModule::links)) {
        clipboardService().captureLatestIfNeeded([this](std::optional<ClipboardCaptureResult> result) {
            if (result)
                addClipboardCaptureResult(*result);
        });
    }

    triggerTimeBasedAlertsIfNeeded();

    if (secondsBetween(m_lastSlowRefresh, now) > slowRefreshInterval) {
        m_lastSlowRefresh = now;
        refreshCalendarEvents();
        refreshReminders();
        refreshAppleNoteFolders(false);
        refreshAppleNotes(false);
        refreshNowPlaying();
        if (m_prayerDay)
            refreshPrayerTimesIfNeeded();
    }

    checkRemoteMessageIfNeeded(false);
    refreshNowPlayingIfNeeded();

    if (finished && m_focusAlertsEnabled) {
        setPomodoroAlertVisible(true);
        const QString sound = AlertCategories::sound(AlertCategory::focus, m_preferences);
        if (sound != u"off")
            m_notificationService->playGeneratedSound(sound);
        const bool wasFocus = m_pomodoro.mode == PomodoroMode::focus;
        const QString title = wasFocus ? QStringLiteral("Focus finished") : QStringLiteral("Break finished");
        const QString body = wasFocus ? QStringLiteral("Nice work. Time for a short break.")
                                      : QStringLiteral("Ready for another focus session?");
        m_notificationService->send(L10n::text(title, title), L10n::text(body, body), AlertCategory::focus);
    }

    if (m_pomodoro.isRunning && secondsBetween(m_lastPomodoroPersist, now) > pomodoroPersistInterval) {
        m_lastPomodoroPersist = now;
        m_store.saveRecordInBackground(LocalStore::Key::pomodoro, m_pomodoro);
    }

    // Dates on screen are read again when the day turns (or the clock was
    // set back across midnight).
    if (now >= m_nextDayChange || now.secsTo(m_nextDayChange) > 25 * 3600) {
        m_nextDayChange = nextLocalMidnight(now);
        announce();
    } else if (m_isExpanded && !pomodoroMoved) {
        // The cards draw their countdowns ("in 58m") from the clock when
        // the state announces; nothing else does while the card is open.
        announce();
    }
}

void AppState::persist()
{
    persistRecords();
}

bool AppState::persistBeforeQuit()
{
    persistRecords();
    return m_store.flush();
}

// The writer gets the values as they are now and encodes them itself: the
// interface never waits on a record, however large.
void AppState::persistRecords()
{
    if (!m_hasLoadedPersistedState)
        return;
    m_store.saveListInBackground(LocalStore::Key::links, m_links);
    m_store.saveListInBackground(LocalStore::Key::clipboardItems, m_clipboardItems);
    m_store.saveRecordInBackground(LocalStore::Key::pomodoro, m_pomodoro);
    m_store.saveRecordInBackground(LocalStore::Key::prayerSettings, m_prayerSettings);
    if (m_prayerDay)
        m_store.saveRecordInBackground(LocalStore::Key::prayerDay, *m_prayerDay);
}

void AppState::savePrayerNotificationStates()
{
    m_store.saveInBackground(LocalStore::Key::prayerNotificationStates, [states = m_prayerNotificationStates] {
        QJsonObject object;
        for (auto entry = states.cbegin(); entry != states.cend(); ++entry)
            object.insert(entry.key(), entry.value());
        return QJsonValue(object);
    });
}

// A try that fails again (or a new refusal) schedules the next one; the
// delay starts over once everything is written.
void AppState::scheduleUnsavedRetry()
{
    if (m_unsavedRecords.isEmpty() && m_unsavedClipboardPictures.isEmpty()) {
        m_unsavedRetry.cancel();
        m_unsavedRetryDelay = unsavedRetryFirstDelay;
        return;
    }
    if (m_unsavedRetry.isPending())
        return;
    const std::chrono::milliseconds delay = m_unsavedRetryDelay;
    m_unsavedRetryDelay = std::min(delay * 2, unsavedRetryLongestDelay);
    m_unsavedRetry = m_clock.after(delay, [this] {
        m_store.retryUnsavedInBackground();
        if (m_clipboardService)
            m_clipboardService->writeUnsavedPictures();
    });
}

QString AppState::unsavedRecordMessage(RailModule module) const
{
    using Key = LocalStore::Key;
    QList<Key> keys;
    switch (module) {
    case RailModule::links: keys = {Key::links, Key::webSearchProviders}; break;
    // The clipboard history lives on the File Tray card.
    case RailModule::fileTray: keys = {Key::clipboardItems}; break;
    case RailModule::focus: keys = {Key::pomodoro}; break;
    case RailModule::prayers: keys = {Key::prayerDay, Key::prayerSettings, Key::prayerNotificationStates}; break;
    default: break;
    }
    // Said first, as it lasts: nothing of the module is saved this run.
    if (std::any_of(keys.cbegin(), keys.cend(), [this](Key key) { return m_store.loadProblem(key).has_value(); }))
        return L10n::text(QStringLiteral("Not saved: the saved copy could not be loaded, so it is kept as it is. See "
                                         "Local Data in Settings."),
                          QStringLiteral("Not saved: the saved copy could not be loaded, so it is kept as it is. See "
                                         "Local Data in Settings."));
    if (keys.isEmpty())
        return {};
    // Also lasting: a read-only home or data folder takes no change. The
    // folder is named as in a shell, short enough for the card's line.
    if (const int error = m_store.folderError()) {
        QString folder = m_store.directory();
        const QString home = QDir::homePath();
        if (home != u"/" && folder.startsWith(home + u'/'))
            folder = u'~' + folder.mid(home.size());
        return L10n::format(QStringLiteral("Not saved: %@ cannot be written (%@)."),
                            QStringLiteral("Not saved: %@ cannot be written (%@)."),
                            {QDir::toNativeSeparators(folder), qt_error_string(error)});
    }
    const bool unsaved = std::any_of(keys.cbegin(), keys.cend(), [this](Key key) { return m_unsavedRecords.contains(key); })
        || (module == RailModule::fileTray && !m_unsavedClipboardPictures.isEmpty());
    if (!unsaved)
        return {};
    return L10n::text(QStringLiteral("Not saved yet: the data folder cannot be written. Amvo will try again."),
                      QStringLiteral("Not saved yet: the data folder cannot be written. Amvo will try again."));
}

void AppState::observeAppleDataInvalidation()
{
    if (m_ports.systemWake)
        m_subscriptions.append(
            connect(m_ports.systemWake, &SystemWakeMonitor::didWake, this, &AppState::refreshAfterSystemWake));
    if (m_ports.eventStore)
        m_subscriptions.append(
            connect(m_ports.eventStore, &EventStore::changed, this, &AppState::scheduleEventKitRefresh));
}

void AppState::refreshAfterSystemWake()
{
    // Timers count no time asleep: the wake planned before is late.
    m_refreshTimer.cancel();
    scheduleNextTick();
    calendarAlertLifetime().expireIfNeeded();
    prayerAlertLifetime().expireIfNeeded();
    const QDateTime now = m_clock.now();
    if (secondsBetween(m_lastAppleWakeRefresh, now) > 2.0) {
        m_lastAppleWakeRefresh = now;
        resetAppleStoresAndRefresh();
    }
}

void AppState::resetAppleStoresAndRefresh()
{
    m_eventKitRefreshTask.cancel();
    m_calendarService->resetStore();
    m_remindersService->resetStore();
    refreshCalendarEvents();
    refreshReminders();
    refreshAppleNoteFolders(true);
    refreshAppleNotes(true);
}

void AppState::scheduleEventKitRefresh()
{
    // Trailing debounce: a burst of store changes refreshes once. A store
    // that never rests (a sync client rewriting a file in a loop) still
    // shows its changes: the wait after the first change is bounded.
    constexpr auto quiet = 500ms;
    constexpr auto longestWait = 700ms;
    const QDateTime now = m_clock.now();
    if (!m_eventKitRefreshTask.isPending())
        m_firstUnshownStoreChange = now;
    const auto waited = std::chrono::milliseconds(m_firstUnshownStoreChange.msecsTo(now));
    const auto delay = std::clamp(longestWait - waited, 0ms, quiet);
    m_eventKitRefreshTask = m_clock.after(delay, [this] {
        refreshCalendarEvents();
        refreshReminders();
    });
}
