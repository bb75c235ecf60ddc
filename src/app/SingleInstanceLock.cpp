#include "SingleInstanceLock.h"

#include "core/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int errorOrIO(int error)
{
    return error > 0 ? error : EIO;
}

bool nothingAt(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The file could not be made because its folder takes no new file (read
// only, full, not a folder, not there): not a sign of another copy, nor of
// anything planted.
bool cannotBeMade(const SingleInstanceLock::Result &result)
{
    if (result.status != SingleInstanceLock::Status::failed || result.notOwnFile)
        return false;
    switch (result.error) {
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case ENOENT:
    case ENOTDIR: return nothingAt(result.path);
    default: return false;
    }
}

} // namespace

SingleInstanceLock::SingleInstanceLock(QString path, QString standInPath)
    : m_path(std::move(path)), m_standInPath(std::move(standInPath))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

QString SingleInstanceLock::defaultPath()
{
    // Keyed on the user's data rather than on the session: two copies
    // started with different runtime folders (one unset, one not private)
    // would otherwise each lock a file of their own and share the records.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty() && QDir().mkpath(data))
        return data + u'/' + QLatin1StringView(fileName);
    return runtimePath();
}

QString SingleInstanceLock::runtimePath()
{
    const std::optional<QString> folder = RuntimeFolder::path();
    return folder ? *folder + u'/' + QLatin1StringView(fileName) : QString();
}

SingleInstanceLock::Result SingleInstanceLock::acquire()
{
    if (m_descriptor >= 0)
        return {Status::acquired};
    const Result result = acquireAt(m_path);
    if (!cannotBeMade(result) || m_standInPath.isEmpty() || m_standInPath == m_path)
        return result;
    const Result standIn = acquireAt(m_standInPath);
    // Where the stand-in cannot be made either, the data folder's reason
    // is the one to give.
    return cannotBeMade(standIn) ? result : standIn;
}

SingleInstanceLock::Result SingleInstanceLock::acquireAt(const QString &path)
{
    if (path.isEmpty())
        return {Status::failed, ENOENT, path};

    // O_NOFOLLOW: a link planted at the path is refused, never followed to
    // create or lock some other file.
    const QByteArray encoded = QFile::encodeName(path);
    int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // A read-only folder (a home mounted read-only, a locked-down
        // account) that holds the file from an earlier run: an advisory
        // lock needs no write access, so copies still meet at that file.
        // O_NONBLOCK: a pipe planted there is refused below, not waited on.
        const int error = errno;
        fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)
            errno = error;
    }
    if (fd < 0)
        return {Status::failed, errorOrIO(errno), path};

    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errorOrIO(errno);
        ::close(fd);
        return {Status::failed, error, path};
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return {Status::failed, EACCES, path, true};
    }

    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return {Status::heldElsewhere};
        return {Status::failed, errorOrIO(error), path};
    }
    m_descriptor = fd;
    m_heldPath = path;
    return {Status::acquired};
}

void SingleInstanceLock::release()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_descriptor = -1;
    m_heldPath.clear();
}
