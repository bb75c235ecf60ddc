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
        // The lock file the failure was met at.
        QString path = {};
        // The file there is not a regular file of this user (error EACCES).
        bool notOwnFile = false;
    };

    // standInPath: where the lock is taken when no file can be made at
    // path (its folder is read-only, full, or no folder at all): nothing
    // can be written beside the data then, so nothing there needs guarding
    // from another copy beyond what the stand-in gives.
    explicit SingleInstanceLock(QString path, QString standInPath = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // The lock file of the application beside its data folder (in the
    // user's data folder), whatever the session's runtime folder is; in the
    // per-user runtime folder when there is no data folder; empty when
    // neither can be had safely.
    static QString defaultPath();
    // The lock file in the per-user runtime folder; empty when there is no
    // safe one.
    static QString runtimePath();
    static constexpr const char fileName[] = "local.kervo.tovik.lock";

    Result acquire();
    void release();

    const QString &path() const { return m_path; }
    // The file locked while the lock is held.
    const QString &heldPath() const { return m_heldPath; }
    bool isHeld() const { return m_descriptor >= 0; }

private:
    Result acquireAt(const QString &path);

    const QString m_path;
    const QString m_standInPath;
    QString m_heldPath;
    int m_descriptor = -1;
};
