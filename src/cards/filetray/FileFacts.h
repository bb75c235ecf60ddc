#pragma once

#include <QString>

// What the cards show of a file: its kind, size and modification time and
// its type, as one look at the file system found them.
struct FileFacts
{
    enum class Kind { missing, regularFile, folder, other };

    Kind kind = Kind::missing;
    qint64 size = 0;
    qint64 modifiedMSecs = 0;
    // The file's type by name and content (QMimeDatabase), and the icons
    // the desktop's theme names for it.
    QString mimeName;
    QString iconName;
    QString genericIconName;

    bool sameVersion(const FileFacts &other) const
    {
        return kind == other.kind && size == other.size && modifiedMSecs == other.modifiedMSecs;
    }
    friend bool operator==(const FileFacts &, const FileFacts &) = default;
};
