#pragma once

class QThread;

// The one thread the sound stack's objects live on. Making the first media
// object starts the media framework (a scan of its plugins on a fresh home,
// opening the sound devices) and the first sound effect connects to the
// sound server: the interface thread must never wait on either, so every
// player's media side is made, driven and freed here, reached only by
// queued calls.
class SoundThread
{
public:
    // Started on first use and kept for the life of the process, like the
    // module: players may be held until the end.
    static QThread *instance();
};
