// Today's weather and the now-playing track with its media commands.
#include "state/AppState.h"

#include "services/NowPlayingService.h"
#include "services/WeatherService.h"

#include <QPointer>

void AppState::refreshTodayWeather(bool)
{
    if (isHidden(RailModule::today))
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

double AppState::nowPlayingRefreshInterval() const
{
    return m_selectedModule == RailModule::nowPlaying || m_nowPlaying.isPlaying ? activeNowPlayingRefreshInterval
                                                                                 : idleNowPlayingRefreshInterval;
}

void AppState::mediaAction(MediaAction)
{
    if (isHidden(RailModule::nowPlaying))
        return;
}
