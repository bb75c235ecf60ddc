#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Things that can sit at a path where a file is expected and that no one,
// root included, can read as one: permission bits alone do not stop root.
enum class UnreadableKind { folder, linkLoop, namedPipe };

inline const char *nameOf(UnreadableKind kind)
{
    switch (kind) {
    case UnreadableKind::folder: return "a folder";
    case UnreadableKind::linkLoop: return "a link loop";
    case UnreadableKind::namedPipe: return "a named pipe";
    }
    return "";
}

inline constexpr UnreadableKind allUnreadableKinds[] = {UnreadableKind::folder, UnreadableKind::linkLoop,
                                                         UnreadableKind::namedPipe};

// Puts the unreadable thing at path (its folder is created); true when it worked.
inline bool makeUnreadable(const QString &path, UnreadableKind kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray encoded = QFile::encodeName(path);
    switch (kind) {
    case UnreadableKind::folder: return QDir().mkdir(path);
    case UnreadableKind::linkLoop: return ::symlink(encoded.constData(), encoded.constData()) == 0;
    case UnreadableKind::namedPipe: return ::mkfifo(encoded.constData(), 0600) == 0;
    }
    return false;
}

// What is at path now, for checking it was left alone.
inline QString entryKind(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("pipe");
    if (S_ISREG(status.st_mode))
        return QStringLiteral("file");
    return QStringLiteral("other");
}
