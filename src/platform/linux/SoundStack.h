#pragma once

class AlertSoundPlayer;
class LoopPlayerFactory;
class StreamPlayerFactory;

// The players that need the sound stack (Qt Multimedia, and through it the
// media framework and the sound server's client), as the sound module
// hands them over. They live as long as the process.
class SoundStack
{
public:
    virtual AlertSoundPlayer &alertSounds() = 0;
    virtual LoopPlayerFactory &loopPlayers() = 0;
    virtual StreamPlayerFactory &streamPlayers() = 0;

protected:
    ~SoundStack() = default;
};

// The module's one entry point, looked up by this name.
extern "C" {
using SoundStackEntry = SoundStack *(*)();
}
inline constexpr char soundStackEntryName[] = "amvoSoundStack";
