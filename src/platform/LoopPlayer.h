#pragma once

#include <functional>

// One sound file played over and over without end.
class LoopPlayer
{
public:
    virtual ~LoopPlayer() = default;

    virtual void play() = 0;
    // Keeps the position, so play() continues where it paused.
    virtual void pause() = 0;
    virtual void stop() = 0;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
    virtual bool isPlaying() const = 0;

    // Called on the main thread when playback fails after it started
    // (a file the decoder cannot read, a lost audio device).
    virtual void setFailureHandler(std::function<void()> handler) = 0;
};
