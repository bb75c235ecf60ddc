#pragma once

#include <QString>

// Holds off idle system sleep for as long as an assertion is held. The
// display may still sleep; only the machine stays awake.
class IdleSleepInhibitor
{
public:
    virtual ~IdleSleepInhibitor() = default;

    // A non-zero identifier of the new assertion, or 0 when the system
    // refused it. The reason is shown by the system's own tools.
    virtual quint32 acquire(const QString &reason) = 0;

    // Releases an assertion this inhibitor handed out; unknown ids are ignored.
    virtual void release(quint32 assertion) = 0;
};
