#pragma once

#include <QByteArray>
#include <QString>

// Writes files so that a reader sees either the old or the new content,
// never a torn one, and so that private data is never readable by others,
// not even for the moment between creation and a later chmod.
namespace AtomicFile {

// The longest name (in bytes) of a file that write() can replace: the
// file system's limit less what the temporary file's name adds to it.
constexpr qsizetype maximumNameBytes = 255 - 1 - 5 - 13;

// Writes bytes to path through a temporary file in the same folder that
// then replaces it. The file ends up with the given mode. A symbolic link
// at path is replaced, never followed. Returns false on any failure, in
// which case the previous file (if any) is left as it was.
bool write(const QString &path, const QByteArray &bytes, int mode = 0600);

// As write(), but a symbolic link at path (as dotfile managers make them)
// is kept: the file it ends at is replaced, atomically, in its own folder.
bool writeKeepingLink(const QString &path, const QByteArray &bytes, int mode = 0600);

// Removes the temporary files that write() leaves behind when the process
// dies in the middle of a save (they may hold private data): those of every
// file in the folder, or only of the named one. Only regular files of this
// user directly in the folder are touched.
void removeStaleTemporaries(const QString &folder, const QString &fileName = QString());

// The same for the files of the folder whose name ends with suffix (".md"),
// for a folder that holds other programs' files too.
void removeStaleTemporariesEndingWith(const QString &folder, const QString &suffix);

} // namespace AtomicFile
