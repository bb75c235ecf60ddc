#pragma once

#include "state/AppState.h"

#include "core/WorkerPool.h"
#include "services/ClipboardService.h"
#include "services/NotesService.h"
#include "services/PrayerTimesService.h"
#include "services/RemindersService.h"

#include <QCoreApplication>

// The state a test needs to see or set that the application never shows:
// fired keys, snoozes and where the web services are.
class AppStateTestAccess
{
public:
    static QSet<QString> &firedCalendarAlertKeys(AppState &state) { return state.m_firedCalendarAlertKeys; }
    static QSet<QString> &firedPrayerAlertKeys(AppState &state) { return state.m_firedPrayerAlertKeys; }
    static QSet<QString> &firedReminderAlertKeys(AppState &state) { return state.m_firedReminderAlertKeys; }
    static QHash<PrayerName, QDateTime> &snoozedPrayerDates(AppState &state) { return state.m_snoozedPrayerDates; }
    static QHash<QString, QDateTime> &snoozedReminderDates(AppState &state) { return state.m_snoozedReminderDates; }

    // Until the players' answer has arrived, changed or not.
    static bool isRefreshingNowPlaying(const AppState &state) { return state.m_nowPlayingRefreshGate.isRefreshing; }

    static void usePrayerTimesServer(AppState &state, const QUrl &baseUrl)
    {
        state.m_prayerTimesService =
            std::make_unique<PrayerTimesService>(state.m_ports.network, *state.m_ports.clock, baseUrl);
    }
    static void useRemoteMessageFeed(AppState &state, std::optional<QUrl> feedURL, QString build)
    {
        state.m_remoteMessageFeedURL = [feedURL] { return feedURL; };
        state.m_buildNumberText = std::move(build);
    }
    // Until the work the state handed to other threads (clipboard reads
    // and images, record writes, file checks, the reminders store and the
    // notes script) has ended and its answers have arrived.
    static void settle(AppState &state)
    {
        for (int round = 0; round < 8; ++round) {
            WorkerPool::shared().waitForDone();
            if (state.m_clipboardService)
                state.m_clipboardService->waitForImageWork();
            if (state.m_remindersService)
                state.m_remindersService->waitForIdle();
            if (state.m_notesService)
                state.m_notesService->waitForIdle();
            state.m_store.waitForBackgroundSaves();
            QCoreApplication::processEvents();
        }
    }
    static LocalStore &store(AppState &state) { return state.m_store; }
    // The wallpaper pick draws from this instead of the system generator.
    static void setWallpaperRandom(AppState &state, std::function<quint32(quint32)> random)
    {
        state.m_wallpaperRandom = std::move(random);
    }
};
