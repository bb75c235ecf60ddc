#include "NowPlayingService.h"

#include "NowPlayingDiscovery.h"
#include "core/RuntimeFolder.h"
#include "base/Clock.h"
#include "platform/MediaPlayers.h"
#include "platform/ProcessRunner.h"
#include "platform/SoundServerEvents.h"

#include <QPointer>

#include <memory>

namespace {

// The sound server's command-line tool; PipeWire answers it too. Its
// answers are read in the C locale, where they are not translated.
ProcessRequest pactl(QStringList arguments)
{
    ProcessRequest request;
    request.program = QStringLiteral("pactl");
    request.arguments = std::move(arguments);
    request.environment = {QStringLiteral("LC_ALL=C")};
    request.timeout = std::chrono::seconds(5);
    return request;
}

bool isMutedAnswer(const QByteArray &output)
{
    for (const QByteArray &line : output.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("Mute:"))
            return trimmed.mid(5).trimmed() == "yes";
    }
    return false;
}

} // namespace

NowPlayingService::NowPlayingService(MediaPlayers *players, ProcessRunner *processes, Clock &clock, QObject *parent,
                                     SoundServerEvents *soundEvents)
    : QObject(parent)
    , m_players(players)
    , m_processes(processes)
    , m_soundEvents(soundEvents)
    , m_clock(clock)
    , m_lastRefresh(Clock::distantPast())
{
}

void NowPlayingService::followMute()
{
    m_isMuteWanted = true;
    if (m_soundEvents && m_soundEvents->isListening())
        return;
    // Nothing said when it changed: read it again.
    m_knownMute.reset();
    if (!m_soundEvents)
        return;
    QPointer<NowPlayingService> self(this);
    m_soundEvents->listen([self] {
        if (!self)
            return;
        self->m_knownMute.reset();
        Q_EMIT self->muteMayHaveChanged();
    });
}

NowPlayingService::~NowPlayingService() = default;

void NowPlayingService::currentItem(std::function<void(NowPlayingItem)> done)
{
    enqueue([this, done = std::move(done)](std::function<void()> finished) {
        discover([done, finished](NowPlayingItem item) {
            if (done)
                done(std::move(item));
            finished();
        });
    });
}

void NowPlayingService::refreshIfNeeded(double minimumInterval,
                                        std::function<void(std::optional<NowPlayingItem>)> done)
{
    enqueue([this, minimumInterval, done = std::move(done)](std::function<void()> finished) {
        if (!isRefreshDue(minimumInterval)) {
            if (done)
                done(std::nullopt);
            finished();
            return;
        }
        m_lastRefresh = m_clock.now();
        discover([done, finished](NowPlayingItem item) {
            if (done)
                done(std::move(item));
            finished();
        });
    });
}

bool NowPlayingService::isRefreshDue(double minimumInterval) const
{
    return minimumInterval < secondsBetween(m_lastRefresh, m_clock.now());
}

QDateTime NowPlayingService::nextRefreshDue(double minimumInterval) const
{
    // isRefreshDue asks for strictly more than the interval.
    return m_lastRefresh.addMSecs(qint64(minimumInterval * 1000) + 1);
}

void NowPlayingService::perform(MediaAction action, std::function<void()> done)
{
    enqueue([this, action, done = std::move(done)](std::function<void()> finished) {
        const auto complete = [done, finished] {
            if (done)
                done();
            finished();
        };
        if (action == MediaAction::toggleMute) {
            if (!m_processes) {
                complete();
                return;
            }
            // Whatever the outcome, nothing else is tried for mute.
            followMute();
            QPointer<NowPlayingService> self(this);
            m_processes->run(pactl({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"),
                                    QStringLiteral("toggle")}),
                             [self, complete](const ProcessResult &) {
                                 if (!self)
                                     return;
                                 self->m_knownMute.reset();
                                 complete();
                             });
            return;
        }
        listPlayers([this, action, complete](QList<MediaPlayerState> players) {
            offerCommand(NowPlayingDiscovery::commandTargets(players), action, complete);
        });
    });
}

void NowPlayingService::enqueue(Operation operation)
{
    m_queue.append(std::move(operation));
    if (!m_isRunning)
        runNext();
}

void NowPlayingService::runNext()
{
    if (m_queue.isEmpty()) {
        m_isRunning = false;
        return;
    }
    m_isRunning = true;
    Operation operation = m_queue.takeFirst();
    QPointer<NowPlayingService> self(this);
    auto finishedOnce = std::make_shared<bool>(false);
    operation([self, finishedOnce] {
        if (*finishedOnce || !self)
            return;
        *finishedOnce = true;
        self->runNext();
    });
}

void NowPlayingService::discover(std::function<void(NowPlayingItem)> done)
{
    struct Pending
    {
        std::optional<bool> isMuted;
        std::optional<QList<MediaPlayerState>> players;
    };
    auto pending = std::make_shared<Pending>();
    const auto finishWhenBothArrived = [this, pending, done] {
        if (!pending->isMuted || !pending->players)
            return;
        m_choosing.run(
            this,
            [players = *pending->players, isMuted = *pending->isMuted] {
                return NowPlayingDiscovery::choose(players, isMuted, artworkDirectory());
            },
            [done](NowPlayingItem item) { done(std::move(item)); });
    };
    readMuteState([pending, finishWhenBothArrived](bool isMuted) {
        pending->isMuted = isMuted;
        finishWhenBothArrived();
    });
    listPlayers([pending, finishWhenBothArrived](QList<MediaPlayerState> players) {
        pending->players = std::move(players);
        finishWhenBothArrived();
    });
}

void NowPlayingService::readMuteState(std::function<void(bool)> done)
{
    if (!m_processes) {
        done(false);
        return;
    }
    if (m_knownMute) {
        done(*m_knownMute);
        return;
    }
    if (!m_isMuteWanted) {
        done(false);
        return;
    }
    QPointer<NowPlayingService> self(this);
    m_processes->run(pactl({QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@")}),
                     [self, done](const ProcessResult &result) {
                         if (!self)
                             return;
                         // Kept until the sound server's events say it changed,
                         // or, with none to follow, until it is wanted again.
                         self->m_knownMute = result.succeeded() && isMutedAnswer(result.standardOutput);
                         done(*self->m_knownMute);
                     });
}

void NowPlayingService::listPlayers(std::function<void(QList<MediaPlayerState>)> done)
{
    if (!m_players) {
        done({});
        return;
    }
    QPointer<NowPlayingService> self(this);
    m_players->players([self, done](QList<MediaPlayerState> players) {
        if (self)
            done(std::move(players));
    });
}

void NowPlayingService::offerCommand(QStringList targets, MediaAction action, std::function<void()> done)
{
    if (targets.isEmpty() || !m_players) {
        done();
        return;
    }
    const QString target = targets.takeFirst();
    QPointer<NowPlayingService> self(this);
    m_players->command(target, action, [self, targets, action, done](bool taken) {
        if (!self)
            return;
        if (taken)
            done();
        else
            self->offerCommand(targets, action, done);
    });
}

std::optional<QString> NowPlayingService::artworkDirectory()
{
    return RuntimeFolder::subfolder(QStringLiteral("Amvo"));
}
