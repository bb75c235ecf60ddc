#pragma once

#include "core/MediaAction.h"
#include "core/NowPlayingItem.h"
#include "core/SerialQueue.h"
#include "platform/MediaPlayerState.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class Clock;
class MediaPlayers;
class ProcessRunner;
class SoundServerEvents;

// What the user's media players are playing, and the commands to them.
// Operations run one at a time in the order they were asked for, so a
// command never interleaves with a discovery; every answer arrives on the
// main thread, never once the service is gone. Players are only ever
// asked, never started. The choice of the track, which decodes and writes
// inline artwork, runs on a background queue of the service's own.
class NowPlayingService : public QObject
{
    Q_OBJECT
public:
    // Without players nothing plays; without a process runner the output
    // counts as not muted and mute does nothing.
    // The output's mute is read only once something shows it or changed
    // it (see followMute); with the sound server's events it is read again
    // only when they say it changed.
    NowPlayingService(MediaPlayers *players, ProcessRunner *processes, Clock &clock, QObject *parent = nullptr,
                      SoundServerEvents *soundEvents = nullptr);
    ~NowPlayingService() override;

    // The track to show; the idle item when nothing plays.
    void currentItem(std::function<void(NowPlayingItem)> done);

    // A discovery when more than minimumInterval seconds passed since the
    // last one this started; none otherwise.
    void refreshIfNeeded(double minimumInterval, std::function<void(std::optional<NowPlayingItem>)> done);
    // Whether refreshIfNeeded would discover now: callers on a timer ask
    // first, so a tick that finds nothing due costs nothing.
    bool isRefreshDue(double minimumInterval) const;
    // When refreshIfNeeded would next discover with this interval.
    QDateTime nextRefreshDue(double minimumInterval) const;

    // Previous, play/pause and next go to the player that plays; mute flips
    // the sound server's output mute.
    void perform(MediaAction action, std::function<void()> done = {});

    // The output's mute is wanted from now on (the Soundscapes view shows
    // it): the next discovery reads it, and the sound server's events are
    // followed. Until then nothing is run for it and it counts as not muted.
    void followMute();

Q_SIGNALS:
    // The sound server reports a change the mute may be part of.
    void muteMayHaveChanged();

private:
    using Operation = std::function<void(std::function<void()> finished)>;

    void enqueue(Operation operation);
    void runNext();
    void discover(std::function<void(NowPlayingItem)> done);
    void readMuteState(std::function<void(bool)> done);
    void listPlayers(std::function<void(QList<MediaPlayerState>)> done);
    void offerCommand(QStringList targets, MediaAction action, std::function<void()> done);
    // Made when missing: called on the background queue.
    static std::optional<QString> artworkDirectory();

    MediaPlayers *m_players;
    ProcessRunner *m_processes;
    SoundServerEvents *m_soundEvents;
    // The mute last read, while it still holds.
    std::optional<bool> m_knownMute;
    bool m_isMuteWanted = false;
    Clock &m_clock;
    QDateTime m_lastRefresh;
    QList<Operation> m_queue;
    bool m_isRunning = false;
    // Last member: destroyed first, waiting for a choice still running.
    SerialQueue m_choosing{QStringLiteral("now playing")};
};
