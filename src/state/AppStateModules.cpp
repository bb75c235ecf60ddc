// Module refreshes and actions whose services do not exist yet on this
// platform; each keeps its gate so callers can rely on when it runs.
#include "state/AppState.h"

#include "core/L10n.h"
#include "platform/Clock.h"
#include "platform/OtherApplications.h"
#include "services/NotificationService.h"
#include "services/NowPlayingService.h"

#include <QPointer>

void AppState::refreshAppleNoteFolders(bool force)
{
    if (isHidden(RailModule::notes) || m_isLoadingAppleNoteFolders)
        return;
    if (!force && !m_appleNoteFolders.isEmpty())
        return;
}

void AppState::refreshAppleNotes(bool)
{
    if (isHidden(RailModule::notes) || m_isLoadingAppleNotes)
        return;
}

void AppState::refreshNowPlaying()
{
    if (isHidden(RailModule::nowPlaying) || m_nowPlayingRefreshGate.isRefreshing)
        return;
    m_nowPlayingRefreshGate.isRefreshing = true;
    QPointer<AppState> self(this);
    m_nowPlayingService->currentItem([self](NowPlayingItem item) {
        if (!self)
            return;
        if (!self->isHidden(RailModule::nowPlaying))
            self->setNowPlaying(std::move(item));
        self->m_nowPlayingRefreshGate.isRefreshing = false;
    });
}

void AppState::refreshNowPlayingIfNeeded()
{
    if (isHidden(RailModule::nowPlaying) || m_nowPlayingRefreshGate.isRefreshing)
        return;
}

void AppState::refreshTodayWeather(bool)
{
    if (isHidden(RailModule::today))
        return;
}

void AppState::refreshWallpaper(bool)
{
    if (isHidden(RailModule::wallpapers) || m_isLoadingWallpaper)
        return;
}

void AppState::minimizeAllApplications()
{
    const int hidden = m_ports.otherApplications ? m_ports.otherApplications->minimizeAll() : 0;
    if (hidden > 0) {
        setSystemAccessStatusMessage(L10n::format(QStringLiteral("apps.hiddenCount"), QStringLiteral("Hid %d apps."),
                                                  {static_cast<long long>(hidden)}));
        setSystemAccessStatusTint(StatusTint::success);
    } else {
        setSystemAccessStatusMessage(
            L10n::text(QStringLiteral("No visible apps were found."), QStringLiteral("No visible apps were found.")));
        setSystemAccessStatusTint(StatusTint::secondary);
    }
}

void AppState::captureRecentScreenshotIfNeeded() {}
