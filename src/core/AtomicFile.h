#pragma once

#include <QByteArray>
#include <QString>

// Writes files so that a reader sees either the old or the new content,
// never a torn one, and so that private data is never readable by others,
// not even for the moment between creation and a later chmod.
namespace AtomicFile {

// Writes bytes to path through a temporary file in the same folder that
// then replaces it. The file ends up with the given mode. A symbolic link
// at path is replaced, never followed. Returns false on any failure, in
// which case the previous file (if any) is left as it was.
bool write(const QString &path, const QByteArray &bytes, int mode = 0600);

} // namespace AtomicFile
