#pragma once

#include <QString>

// An exclusive advisory lock on one file, held for the life of the process,
// so that only one copy of the application runs per user. The operating
// system drops the lock when the process ends for any reason, so a crashed
// copy leaves nothing behind; the file itself is never deleted.
class SingleInstanceLock
{
public:
    enum class Status {
        acquired,     // held by this process, now or already
        heldElsewhere, // another process holds it
        failed,       // the file could not be opened, examined or locked, or is not acceptable
    };
    struct Result
    {
        Status status;
        int error = 0; // errno of a failure
    };

    explicit SingleInstanceLock(QString path);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // The lock file of the application beside its data folder (in the
    // user's data folder), whatever the session's runtime folder is; in the
    // per-user runtime folder when there is no data folder; empty when
    // neither can be had safely.
    static QString defaultPath();
    static constexpr const char fileName[] = "local.kervo.tovik.lock";

    Result acquire();
    void release();

    const QString &path() const { return m_path; }
    bool isHeld() const { return m_descriptor >= 0; }

private:
    const QString m_path;
    int m_descriptor = -1;
};
