#include "AtomicFile.h"

#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>
#include <optional>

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

namespace {

// The temporary of a file named "<target>": ".<target>.tmp-" and 1 to 13
// base-36 digits. The target's name, or nothing when the name is no such
// temporary.
std::optional<QStringView> targetOfTemporary(QStringView name)
{
    if (!name.startsWith(u'.'))
        return std::nullopt;
    const qsizetype marker = name.lastIndexOf(temporaryMarker);
    if (marker <= 1)
        return std::nullopt;
    const QStringView digits = name.sliced(marker + temporaryMarker.size());
    if (digits.isEmpty() || digits.size() > 13)
        return std::nullopt;
    for (const QChar c : digits) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z'))
            return std::nullopt;
    }
    return name.sliced(1, marker - 1);
}

void removeTemporaries(const QString &folder, const std::function<bool(QStringView target)> &isWanted)
{
    if (folder.isEmpty())
        return;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const std::optional<QStringView> target = targetOfTemporary(name);
        if (!target || !isWanted(*target))
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

} // namespace

void removeStaleTemporaries(const QString &folder, const QString &fileName)
{
    removeTemporaries(folder, [&fileName](QStringView target) { return fileName.isEmpty() || target == fileName; });
}

void removeStaleTemporariesEndingWith(const QString &folder, const QString &suffix)
{
    removeTemporaries(folder, [&suffix](QStringView target) { return target.size() > suffix.size() && target.endsWith(suffix); });
}

} // namespace AtomicFile
