#pragma once

#include "platform/LoopPlayer.h"

#include <QObject>
#include <QString>

#include <functional>

class QtLoopPlayerWorker;

// A sound file looped without end through QtMultimedia. The player itself
// lives on the sound thread (QtLoopPlayerWorker); this side only queues
// the calls and keeps the state, so no call waits on the media framework.
class QtLoopPlayer final : public LoopPlayer
{
public:
    explicit QtLoopPlayer(const QString &filePath);
    ~QtLoopPlayer() override;

    void play() override;
    void pause() override;
    void stop() override;
    void setVolume(double volume) override;
    bool isPlaying() const override { return m_isPlaying; }
    void setPlayingHandler(std::function<void()> handler) override;
    void setFailureHandler(std::function<void()> handler) override;

private:
    void post(void (QtLoopPlayerWorker::*call)());

    // Receives the worker's failure on this thread; gone with the player,
    // so a late failure reaches nobody.
    QObject m_receiver;
    QtLoopPlayerWorker *m_worker;
    std::function<void()> m_onPlaying;
    std::function<void()> m_onFailure;
    // Asked to play and not paused or stopped since: a report of the
    // worker's that comes after a pause is an old one.
    bool m_wanted = false;
    bool m_isPlaying = false;
};
