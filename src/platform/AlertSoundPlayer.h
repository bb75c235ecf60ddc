#pragma once

#include <QString>

#include <functional>
#include <memory>

// Plays short alert sounds from files. A sound plays for as long as its
// handle is held; several may overlap.
class AlertSoundPlayer
{
public:
    class Sound
    {
    public:
        virtual ~Sound() = default;
        // Calls the handler once, on the thread that asked for the sound,
        // as the sound starts: with its length in seconds, or 0 when that
        // cannot be told or the file cannot be played. At once when that
        // has already happened; never once the handle is gone. The file is
        // read where it cannot hold up the caller, so the length comes
        // later.
        virtual void whenStarted(std::function<void(double duration)> handler) = 0;
    };

    virtual ~AlertSoundPlayer() = default;

    // Starts playing the file at the given volume (0 to 1). Nothing when the
    // sounds cannot be played at all.
    virtual std::shared_ptr<Sound> play(const QString &path, double volume) = 0;

    // The desktop's warning beep.
    virtual void beep() = 0;
};
