#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

namespace {

bool isPrivateFolder(const QByteArray &path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 0077) == 0;
}

// Creates the folder 0700 when missing; an existing entry must be ours,
// since mkdir does not replace what another user may have put there first.
bool ensurePrivateFolder(const QString &folder)
{
    const QByteArray encoded = QFile::encodeName(folder);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(encoded);
}

} // namespace

std::optional<QString> path()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(QFile::encodeName(runtime)))
        return QDir::cleanPath(runtime);

    const QString fallback = QDir::tempPath() + u"/amvo-" + QString::number(::geteuid());
    if (!ensurePrivateFolder(fallback))
        return std::nullopt;
    return fallback;
}

std::optional<QString> subfolder(const QString &name)
{
    const std::optional<QString> base = path();
    if (!base || name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return std::nullopt;
    const QString folder = *base + u'/' + name;
    if (!ensurePrivateFolder(folder))
        return std::nullopt;
    return folder;
}

} // namespace RuntimeFolder
