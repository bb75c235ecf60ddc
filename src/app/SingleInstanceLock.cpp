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

} // namespace

SingleInstanceLock::SingleInstanceLock(QString path) : m_path(std::move(path)) {}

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
    const std::optional<QString> folder = RuntimeFolder::path();
    return folder ? *folder + u'/' + QLatin1StringView(fileName) : QString();
}

SingleInstanceLock::Result SingleInstanceLock::acquire()
{
    if (m_descriptor >= 0)
        return {Status::acquired};
    if (m_path.isEmpty())
        return {Status::failed, ENOENT};

    // O_NOFOLLOW: a link planted at the path is refused, never followed to
    // create or lock some other file.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return {Status::failed, errorOrIO(errno)};

    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errorOrIO(errno);
        ::close(fd);
        return {Status::failed, error};
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return {Status::failed, EACCES};
    }

    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return {Status::heldElsewhere};
        return {Status::failed, errorOrIO(error)};
    }
    m_descriptor = fd;
    return {Status::acquired};
}

void SingleInstanceLock::release()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_descriptor = -1;
}
