// The rail's module order, visibility, selection, expansion and settings.
#include "AppState.h"

#include "core/RailLayout.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "services/KeepAwakeManager.h"
#include "services/NotificationService.h"
#include "services/NowPlayingService.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// Holds the state of the rail: which modules it shows and in what order, which one is selected,
// and whether it is revealed and expanded. The setters assign first, then write the setting or run
// the shell's callback; changing the order or the hidden set also checks the selection again. The
// visible list is derived from those two on demand, and opening, moving and hiding a module all
// consult it. Showing or opening a module leads to loadModuleDataIfNeeded, hiding one to
// deactivateModule. The template here turns modules into the JSON array that the settings store.
template <typename Container>
QJsonArray rawValues(const Container &modules)
{
    QJsonArray array;
    for (RailModule module : modules)
        array.append(rawValue(module));
    return array;
}

} // namespace

// MARK: Observers of the rail settings

void AppState::setRailModuleOrder(QList<RailModule> value)
{
    assign(m_railModuleOrder, std::move(value));
    // Reads the member because value has been moved from.
    writeSetting(QStringLiteral("railModuleOrder"), rawValues(m_railModuleOrder));
    // Reordering keeps the number of buttons, so the chrome keeps its size.
    ensureSelectedModuleIsVisible();
}

void AppState::setHiddenRailModules(QSet<RailModule> value)
{
    assign(m_hiddenRailModules, std::move(value));
    // A set has no order; the canonical one keeps the file stable.
    QList<RailModule> hidden;
    for (RailModule module : allCases<RailModule>()) {
        if (m_hiddenRailModules.contains(module))
            hidden.append(module);
    }
    writeSetting(QStringLiteral("hiddenRailModules"), rawValues(hidden));
    // The selection is corrected before the layout request, so the shell does not lay out with a
    // hidden module selected.
    ensureSelectedModuleIsVisible();
    notifyChromeNeedsLayout();
}

void AppState::setRailEdge(RailEdge value)
{
    assign(m_railEdge, value);
    writeSetting(QStringLiteral("railEdge"), rawValue(value));
    notifyChromeNeedsLayout();
}

void AppState::setRailSize(RailSize value)
{
    assign(m_railSize, value);
    writeSetting(QStringLiteral("railSize"), rawValue(value));
    // Before the layout request, so the shell lays out with the new scale.
    RailLayout::setScaleFactor(value == RailSize::large ? 1.25 : 1.0);
    notifyChromeNeedsLayout();
}

void AppState::setRailDisplayMode(RailDisplayMode value)
{
    assign(m_railDisplayMode, value);
    writeSetting(QStringLiteral("railDisplayMode"), rawValue(value));
    if (onDisplayModeChange)
        onDisplayModeChange();
}

void AppState::setShowEdgeHandle(bool value)
{
    assign(m_showEdgeHandle, value);
    writeSetting(QStringLiteral("showEdgeHandle"), value);
    notifyChromeNeedsLayout();
}

void AppState::setRailVerticalPosition(RailVerticalPosition value)
{
    assign(m_railVerticalPosition, value);
    writeSetting(QStringLiteral("railVerticalPosition"), rawValue(value));
    notifyChromeNeedsLayout();
}

void AppState::setShowMinimizeAllAppsButton(bool value)
{
    assign(m_showMinimizeAllAppsButton, value);
    writeSetting(QStringLiteral("showMinimizeAllAppsButton"), value);
    notifyChromeNeedsLayout();
}

void AppState::setStatusMenuOpenHoldDuration(double value)
{
    assign(m_statusMenuOpenHoldDuration, value);
    // NaN needs its own case: std::clamp would hand it back, and as NaN never equals itself the
    // call below would recurse without end. Otherwise 0.5 becomes 1.0 and 12 becomes 10.0.
    const double clamped = std::isnan(value) ? 1.0 : std::clamp(value, 1.0, 10.0);
    // The second call finds the value already in range, so it goes no deeper and does the writing.
    if (clamped != m_statusMenuOpenHoldDuration) {
        // Announced again with the clamped value, which is what is stored.
        setStatusMenuOpenHoldDuration(clamped);
        return;
    }
    writeSetting(QStringLiteral("statusMenuOpenHoldDuration"), clamped);
}

void AppState::setIsExpanded(bool value)
{
    assign(m_isExpanded, value);
    // An open card counts down on the tick.
    scheduleNextTick();
    if (onExpandedChange)
        onExpandedChange(value);
}

void AppState::setIsDockRevealed(bool value)
{
    assign(m_isDockRevealed, value);
    if (onDockRevealChange)
        onDockRevealChange(value);
}

void AppState::setSelectedModule(RailModule value)
{
    assign(m_selectedModule, value);
    // Runs even when the same module is selected again, as happens when openModule is called for
    // the current one.
    if (onSelectedModuleChange)
        onSelectedModuleChange();
}

// MARK: Visibility, selection and expansion

QList<RailModule> AppState::visibleRailModules() const
{
    // Follows the rail order and is never empty: if everything is hidden, calendar is returned
    // although it is hidden too. Callers rely on this when they take the first entry.
    QList<RailModule> visible;
    for (RailModule module : m_railModuleOrder) {
        if (!m_hiddenRailModules.contains(module))
            visible.append(module);
    }
    if (visible.isEmpty())
        visible.append(RailModule::calendar);
    return visible;
}

void AppState::ensureSelectedModuleIsVisible()
{
    const QList<RailModule> visible = visibleRailModules();
    // The replacement is the first visible module in rail order. With today, calendar and notes in
    // that order, hiding a selected calendar selects today.
    if (!visible.contains(m_selectedModule))
        setSelectedModule(visible.first());
}

void AppState::expandPanel()
{
    // Reveals before expanding, so the shell hears of the two changes in that order; hideToEdge
    // undoes them in reverse.
    if (!m_isDockRevealed)
        setIsDockRevealed(true);
    if (!m_isExpanded)
        setIsExpanded(true);
}

void AppState::hideToEdge()
{
    // Files being dragged out of the rail come from one of its cards, which
    // has to outlive the drag: the rail stays until the drop, and the hover
    // tracking looks again then.
    if (m_isDraggingFromRail)
        return;
    if (m_isExpanded)
        setIsExpanded(false);
    if (m_isDockRevealed)
        setIsDockRevealed(false);
}

void AppState::openModule(RailModule module)
{
    // A hidden module cannot be opened, and the current selection and panel stay as they are.
    if (!visibleRailModules().contains(module))
        return;
    // Selecting comes before expanding, so the panel opens on the requested module rather than the
    // previous one.
    setSelectedModule(module);
    expandPanel();
    loadModuleDataIfNeeded(module);
}

void AppState::setRailModule(RailModule module, bool visible)
{
    if (visible) {
        // Edits a copy and passes it through the setter, which also saves the set, checks the
        // selection and asks for a layout.
        QSet<RailModule> hidden = m_hiddenRailModules;
        hidden.remove(module);
        setHiddenRailModules(hidden);
        // Has to follow the setter, because the refreshes of prayers, notes and reminders return
        // at once while their module is hidden.
        loadModuleDataIfNeeded(module);
        return;
    }
    // The last visible module cannot be hidden, so the rail keeps at least one button.
    if (visibleRailModules().size() < 2)
        return;
    QSet<RailModule> hidden = m_hiddenRailModules;
    hidden.insert(module);
    setHiddenRailModules(hidden);
    // Runs once the module counts as hidden, so answers to fetches still under way are dropped and
    // do not refill what is cleared here.
    deactivateModule(module);
}

void AppState::moveRailModule(RailModule module, int toVisibleIndex)
{
    QList<RailModule> order = visibleRailModules();
    if (!order.contains(module))
        return;
    order.removeOne(module);
    // The index counts visible modules only and is clamped after the removal. With three visible
    // modules, moving the first to index 5 gives 2, the end; a negative index gives 0.
    order.insert(std::clamp<qsizetype>(toVisibleIndex, 0, order.size()), module);
    // Hidden modules go behind the visible ones and keep their relative order. The contains test
    // stops calendar from being added twice when it stands in for an empty rail.
    for (RailModule other : m_railModuleOrder) {
        if (m_hiddenRailModules.contains(other) && !order.contains(other))
            order.append(other);
    }
    setRailModuleOrder(order);
}

// MARK: First load and reset of a module

void AppState::loadModuleDataIfNeeded(RailModule module)
{
    switch (module) {
    case RailModule::today:
        refreshCalendarEvents();
        refreshTodayWeather(false);
        break;
    case RailModule::calendar: refreshCalendarEvents(); break;
    case RailModule::prayers: refreshPrayerTimesIfNeeded(); break;
    case RailModule::notes:
        refreshAppleNoteFolders(false);
        // The notes are fetched only while none are loaded. refreshAppleNotes tests the gate again
        // when the timer fires, so hiding the module within the 150 ms starts no fetch.
        if (m_appleNotes.isEmpty()) {
            // Give the folder list a head start on the shared notes queue.
            m_notesLoadTask = m_clock.after(std::chrono::milliseconds(150), [this] { refreshAppleNotes(false); });
        }
        break;
    case RailModule::focus:
    case RailModule::keepAwake:
    case RailModule::links: break;
    case RailModule::fileTray: captureRecentScreenshotIfNeeded(); break;
    case RailModule::wallpapers:
        // An existing candidate is kept, so opening the module again does not replace it.
        if (!m_wallpaperCandidate)
            refreshWallpaper(false);
        break;
    case RailModule::reminders: refreshReminders(); break;
    case RailModule::nowPlaying:
        m_nowPlayingService->followMute();
        refreshNowPlaying();
        break;
    }
}

void AppState::deactivateModule(RailModule module)
{
    switch (module) {
    case RailModule::today:
        // Only the weather is cleared. The events that today also loads are shared with the
        // calendar module and are cleared in its case.
        setTodayWeather(std::nullopt);
        setIsLoadingTodayWeather(false);
        setTodayWeatherStatusMessage(QString());
        break;
    case RailModule::calendar:
        setCalendarEvents({});
        setCalendarStatusMessage(QString());
        setActiveCalendarAlert(std::nullopt);
        m_firedCalendarAlertKeys.clear();
        m_notificationService->cancelPendingNotifications({QStringLiteral("meeting-")});
        break;
    case RailModule::prayers:
        // m_prayerDay is kept, so showing the module again on the same day needs no new fetch.
        setActivePrayerAlert(std::nullopt);
        setIsLoadingPrayers(false);
        setPrayerStatusMessage(QString());
        m_firedPrayerAlertKeys.clear();
        m_snoozedPrayerDates.clear();
        m_notificationService->cancelPendingNotifications({QStringLiteral("prayer-")});
        break;
    case RailModule::notes:
        // The emptied lists make loadModuleDataIfNeeded fetch again when the module returns, and
        // the lowered flags keep the loading guards from blocking that.
        setAppleNotes({});
        setAppleNoteFolders({});
        setIsLoadingAppleNotes(false);
        setIsLoadingAppleNoteFolders(false);
        break;
    case RailModule::focus:
        // A running focus timer keeps counting and still alerts.
        if (!m_pomodoro.isRunning)
            setPomodoroAlertVisible(false);
        break;
    case RailModule::keepAwake: m_keepAwakeManager->stop(true); break;
    case RailModule::links: setClipboardPulseActive(false); break;
    case RailModule::fileTray: setSelectedFileTrayIDs({}); break;
    case RailModule::wallpapers:
        setWallpaperItems({});
        setWallpaperCandidate(std::nullopt);
        setIsLoadingWallpaper(false);
        setWallpaperStatusMessage(QString());
        break;
    case RailModule::reminders:
        // The count is a plain assignment, made before setReminders so that it already matches the
        // empty list when that is set.
        m_openReminderCount = 0;
        setReminders({});
        setPendingReminderIDs({});
        setRemindersConnection(RemindersConnectionState::notDetermined());
        setActiveReminderAlert(std::nullopt);
        m_firedReminderAlertKeys.clear();
        m_snoozedReminderDates.clear();
        m_notificationService->cancelPendingNotifications({QStringLiteral("reminder-")});
        break;
    case RailModule::nowPlaying:
        // Answers still on their way belong to the module as it was.
        ++m_nowPlayingGeneration;
        setNowPlaying(NowPlayingItem::idle());
        m_nowPlayingRefreshGate = {};
        break;
    }
}

void AppState::deactivateHiddenModules()
{
    // Works from a copy, so the set being tested stays fixed while the deactivations run their
    // setters.
    const QSet<RailModule> hidden = m_hiddenRailModules;
    for (RailModule module : allCases<RailModule>()) {
        if (hidden.contains(module))
            deactivateModule(module);
    }
}
