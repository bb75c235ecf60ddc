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
    // Started on first use; players may be held until the end. Ended with
    // the application object, after the players have been dropped, waiting
    // a bounded time for their media sides to go.
    static QThread *instance();
};
