#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

ReadResult readRegularFile(const QString &path, qint64 maximumSize)
{
    ReadResult result;
    const QByteArray encoded = QFile::encodeName(path);
    // O_NONBLOCK keeps open() from waiting on a pipe that has no writer; it
    // is harmless for a regular file.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadResult::Status::missing : ReadResult::Status::unreadable;
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.status = ReadResult::Status::unreadable;
        return result;
    }
    if (maximumSize >= 0 && status.st_size > maximumSize) {
        ::close(fd);
        result.status = ReadResult::Status::tooLarge;
        return result;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(fd);
            result.status = ReadResult::Status::unreadable;
            return result;
        }
        if (count == 0)
            break;
        bytes.append(buffer, qsizetype(count));
        // The file may have grown since fstat.
        if (maximumSize >= 0 && bytes.size() > maximumSize) {
            ::close(fd);
            result.status = ReadResult::Status::tooLarge;
            return result;
        }
    }
    ::close(fd);
    result.status = ReadResult::Status::ok;
    result.bytes = std::move(bytes);
    return result;
}

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

QString truncatedToBytes(const QString &text, qsizetype maximumBytes)
{
    if (text.toUtf8().size() <= maximumBytes)
        return text;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype at = boundaries.toNextBoundary(); at > 0; at = boundaries.toNextBoundary()) {
        if (QStringView(text).left(at).toUtf8().size() > maximumBytes)
            break;
        fits = at;
    }
    return text.left(fits);
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool ensurePrivateFolder(const QString &path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::optional<QString> resolveLinks(const QString &path)
{
    // The same bound the kernel puts on a chain of links.
    constexpr int maximumLinks = 40;
    QString current = QFileInfo(path).absoluteFilePath();
    for (int step = 0; step <= maximumLinks; ++step) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            return std::nullopt;
        current = QDir::cleanPath(target);
    }
    return std::nullopt;
}

} // namespace FileSystem
