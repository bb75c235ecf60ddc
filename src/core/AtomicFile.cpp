#include "AtomicFile.h"

#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

constexpr QStringView temporaryMarker = u".tmp-";

} // namespace

// "." + name + ".tmp-" + at most 13 base-36 digits of a 64-bit number.
static_assert(maximumNameBytes + 1 + 5 + 13 == 255);

bool write(const QString &path, const QByteArray &bytes, int mode)
{
    const QFileInfo target(path);
    const QString temporary = target.absolutePath() + u"/." + target.fileName() + temporaryMarker
        + QString::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray temporaryPath = QFile::encodeName(temporary);

    const int fd = ::open(temporaryPath.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0)
        return false;

    bool ok = FileSystem::writeAll(fd, bytes.constData(), bytes.size()) && ::fchmod(fd, mode_t(mode & 0777)) == 0
        && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temporaryPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    if (!ok)
        ::unlink(temporaryPath.constData());
    return ok;
}

bool writeKeepingLink(const QString &path, const QByteArray &bytes, int mode)
{
    const std::optional<QString> target = FileSystem::resolveLinks(path);
    return target && write(*target, bytes, mode);
}

void removeStaleTemporaries(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty())
        return;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!name.startsWith(u'.') || !name.contains(temporaryMarker))
            continue;
        if (!fileName.isEmpty() && !name.startsWith(u'.' + fileName + temporaryMarker))
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

} // namespace AtomicFile
