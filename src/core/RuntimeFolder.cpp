#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

namespace {

// Creates the folder 0700 when missing; accepts it only as a real folder
// (not a link) owned by this user and closed to everyone else.
bool ensurePrivateFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

std::optional<QString> path()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    const QString fallback = QDir::tempPath() + u"/amvo-" + QString::number(::getuid());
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
