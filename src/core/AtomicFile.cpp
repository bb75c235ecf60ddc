#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, int mode)
{
    const QFileInfo target(path);
    const QString temporary = target.absolutePath() + u"/." + target.fileName() + u".tmp-"
        + QString::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray temporaryPath = QFile::encodeName(temporary);

    const int fd = ::open(temporaryPath.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0)
        return false;

    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode_t(mode & 0777)) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temporaryPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    if (!ok)
        ::unlink(temporaryPath.constData());
    return ok;
}

} // namespace AtomicFile
