#pragma once

#include <functional>

// The sound server's change events (an output's volume or mute among
// them) from one long-lived listener, so its state is read again only when
// it changed instead of on a timer. Main thread.
class SoundServerEvents
{
public:
    virtual ~SoundServerEvents() = default;

    // Starts the listener unless it runs; each change, and the listener's
    // end, calls changed on the main thread (the latest one given).
    virtual void listen(std::function<void()> changed) = 0;
    // Whether the listener runs, so that what was read still holds until
    // it calls.
    virtual bool isListening() const = 0;
};
