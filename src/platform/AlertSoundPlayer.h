#pragma once

#include <QString>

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
        // In seconds; 0 when it cannot be told.
        virtual double duration() const = 0;
    };

    virtual ~AlertSoundPlayer() = default;

    // Starts playing the file at the given volume (0 to 1). Nothing when the
    // file cannot be loaded as a sound.
    virtual std::shared_ptr<Sound> play(const QString &path, double volume) = 0;

    // The desktop's warning beep.
    virtual void beep() = 0;
};
