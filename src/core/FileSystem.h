#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The few file operations whose rules must be the same wherever Amvo reads
// or prepares its own files.
namespace FileSystem {

struct ReadResult
{
    enum class Status {
        ok,
        missing,    // nothing at the path
        unreadable, // something there that could not be read: a folder, a pipe, a device, no access, an I/O error
        tooLarge,   // a regular file larger than the limit given
    };
    Status status = Status::missing;
    QByteArray bytes;

    bool ok() const { return status == Status::ok; }
};

// Reads a whole regular file (a link to one is followed). Anything else at
// the path is reported unreadable without being read: opening a named pipe
// or a device never waits for a writer. A negative limit means none.
ReadResult readRegularFile(const QString &path, qint64 maximumSize = -1);

// A name that stays inside its folder: not empty, not "." or "..", no
// separator, no NUL.
bool isPlainName(const QString &name);

// The longest start of text whose UTF-8 form fits in maximumBytes, cut
// between characters as the user sees them (never inside a surrogate pair
// or before a combining mark).
QString truncatedToBytes(const QString &text, qsizetype maximumBytes);

// Writes every byte to the descriptor, retrying short and interrupted writes.
bool writeAll(int fd, const char *data, qsizetype size);

// Creates the folder (and its parents) when missing and makes it readable
// by its owner only.
bool ensurePrivateFolder(const QString &path);

// The path a chain of symbolic links at path ends at (path itself when it
// is no link); nothing for a loop or an over-long chain. The end need not
// exist.
std::optional<QString> resolveLinks(const QString &path);

} // namespace FileSystem
