// Today's weather and the now-playing track with its media commands.
#include "state/AppState.h"

#include "core/L10n.h"
#include "base/Clock.h"
#include "services/NowPlayingService.h"
#include "services/WeatherService.h"

#include <QPointer>

namespace {

// Weather fetched more recently than this is not fetched again unforced.
constexpr double weatherFreshness = 1800.0;

} // namespace

// An unforced call is skipped while a fetch runs or the weather is still fresh; force passes both
// checks, so two fetches can overlap.
void AppState::refreshTodayWeather(bool force)
{
    if (isHidden(RailModule::today))
        return;
    if (!force) {
        if (m_isLoadingTodayWeather)
            return;
        // Weather fetched 600 seconds ago is kept; from 1800 seconds on it is fetched again.
        if (m_todayWeather && secondsBetween(m_todayWeather->fetchedAt, m_clock.now()) < weatherFreshness)
            return;
    }
    setIsLoadingTodayWeather(true);
    setTodayWeatherStatusMessage(L10n::text(QStringLiteral("Refreshing..."), QStringLiteral("Refreshing...")));
    setTodayWeatherStatusTint(StatusTint::secondary);
    // The answer may come after this object is gone; the QPointer is null by then and the callback
    // returns before touching it.
    QPointer<AppState> self(this);
    m_weatherService->fetchWeather(m_prayerSettings.city, m_prayerSettings.country,
                                   [self](WeatherService::Outcome outcome) {
                                       if (!self)
                                           return;
                                       // The weather itself is not replaced on failure. Its old
                                       // fetch time stays too, so a failed try does not count as
                                       // fresh.
                                       if (!outcome.ok()) {
                                           self->setTodayWeatherStatusMessage(outcome.errorDescription());
                                           self->setTodayWeatherStatusDetail(outcome.errorDetail());
                                           self->setTodayWeatherStatusTint(StatusTint::failure);
                                           self->setIsLoadingTodayWeather(false);
                                           return;
                                       }
                                       if (self->isHidden(RailModule::today)) {
                                           // The answer is dropped, but the flag must still be
                                           // cleared, or unforced refreshes would return early
                                           // once the module is shown again.
                                           self->setIsLoadingTodayWeather(false);
                                           return;
                                       }
                                       const TodayWeather weather = outcome.takeValue();
                                       self->setTodayWeather(weather);
                                       self->setTodayWeatherStatusMessage(weather.city);
                                       self->setTodayWeatherStatusTint(StatusTint::success);
                                       self->setIsLoadingTodayWeather(false);
                                   });
}

// Asks at once, without the interval check of refreshNowPlayingIfNeeded. Both close the same gate,
// so neither starts while the other waits for its answer.
void AppState::refreshNowPlaying()
{
    if (isHidden(RailModule::nowPlaying) || m_nowPlayingRefreshGate.isRefreshing)
        return;
    m_nowPlayingRefreshGate.isRefreshing = true;
    QPointer<AppState> self(this);
    const quint64 generation = m_nowPlayingGeneration;
    m_nowPlayingService->currentItem([self, generation](NowPlayingItem item) {
        // Hidden (and perhaps shown again) since: the answer is nobody's.
        if (!self || generation != self->m_nowPlayingGeneration)
            return;
        self->setNowPlaying(std::move(item));
        self->m_nowPlayingRefreshGate.isRefreshing = false;
        // nextTickDue leaves the players out while the gate is closed, so the next look can be
        // planned only after it opens.
        self->scheduleNextTick();
    });
}

// Called on every tick; the service decides whether the interval has passed, and the gate stays
// open when it has not.
void AppState::refreshNowPlayingIfNeeded()
{
    if (isHidden(RailModule::nowPlaying) || m_nowPlayingRefreshGate.isRefreshing)
        return;
    const double interval = nowPlayingRefreshInterval();
    if (!m_nowPlayingService->isRefreshDue(interval))
        return;
    m_nowPlayingRefreshGate.isRefreshing = true;
    QPointer<AppState> self(this);
    const quint64 generation = m_nowPlayingGeneration;
    m_nowPlayingService->refreshIfNeeded(interval, [self, generation](std::optional<NowPlayingItem> item) {
        // An outdated answer returns without opening the gate, which by now may be held by a newer
        // request.
        if (!self || generation != self->m_nowPlayingGeneration)
            return;
        // No item in the answer leaves the shown track as it is, but the gate opens either way.
        if (item)
            self->setNowPlaying(std::move(*item));
        self->m_nowPlayingRefreshGate.isRefreshing = false;
        self->scheduleNextTick();
    });
}

double AppState::nowPlayingRefreshInterval() const
{
    // The active interval applies while the module is selected or something is playing, even when
    // another module is on screen.
    return m_selectedModule == RailModule::nowPlaying || m_nowPlaying.isPlaying ? activeNowPlayingRefreshInterval
                                                                                 : idleNowPlayingRefreshInterval;
}

// Runs the command, then asks for the current item so the card shows the result. It neither checks
// nor closes the refresh gate, so a command is not held up by a refresh under way.
void AppState::mediaAction(MediaAction action)
{
    if (isHidden(RailModule::nowPlaying))
        return;
    QPointer<AppState> self(this);
    const quint64 generation = m_nowPlayingGeneration;
    m_nowPlayingService->perform(action, [self, generation] {
        if (!self || generation != self->m_nowPlayingGeneration)
            return;
        self->m_nowPlayingService->currentItem([self, generation](NowPlayingItem item) {
            // Checked a second time because the module can be hidden between the command's end and
            // this answer.
            if (self && generation == self->m_nowPlayingGeneration)
                self->setNowPlaying(std::move(item));
        });
    });
}
