#pragma once

#include <functional>

// One sound file played over and over without end.
class LoopPlayer
{
public:
    virtual ~LoopPlayer() = default;

    // Asks for playback; whether it is heard is reported later, through
    // the playing handler, or the failure handler.
    virtual void play() = 0;
    // Keeps the position, so play() continues where it paused.
    virtual void pause() = 0;
    virtual void stop() = 0;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
    // Heard now: reported playing since the last play(), not paused,
    // stopped or failed since.
    virtual bool isPlaying() const = 0;

    // Called on the main thread, possibly from inside play(), when playback
    // asked for is really under way: the file decodes and a device takes
    // the sound.
    virtual void setPlayingHandler(std::function<void()> handler) = 0;
    // Called on the main thread when playback fails after it was asked for
    // (a file the decoder cannot read, no or a lost audio device).
    virtual void setFailureHandler(std::function<void()> handler) = 0;
};
