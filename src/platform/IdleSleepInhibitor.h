#pragma once

#include <QString>

#include <functional>

// Holds off idle system sleep for as long as an assertion is held. The
// display may still sleep; only the machine stays awake.
class IdleSleepInhibitor
{
public:
    virtual ~IdleSleepInhibitor() = default;

    // Asks for a new assertion without waiting for it. The answer comes
    // later on the main thread: the assertion's non-zero identifier, or 0
    // when the system refused it or did not answer in time. The reason is
    // shown by the system's own tools. Never answers once this object is
    // gone (and then nothing it handed out is held any more).
    virtual void acquire(const QString &reason, std::function<void(quint32 assertion)> done) = 0;

    // Releases an assertion this inhibitor handed out; unknown ids are ignored.
    virtual void release(quint32 assertion) = 0;
};
