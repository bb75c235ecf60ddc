#pragma once

#include "platform/LoopPlayer.h"

#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// A sound file looped without end through QtMultimedia.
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
    void setFailureHandler(std::function<void()> handler) override;

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    std::function<void()> m_onFailure;
    bool m_isPlaying = false;
};
