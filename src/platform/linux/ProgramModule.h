#pragma once

#include <QLibrary>
#include <QStringList>

// The modules the program loads only when a feature is first used (the
// sound stack, the network): found beside the program in the build tree,
// under lib/amvo when installed, and kept loaded for the life of the
// process, since what they made may be held until the end. Any thread.
namespace ProgramModule {

// Beside the program, then in the installed lib/amvo.
QStringList standardCandidates(const QString &fileName);

// The entry named in the first candidate that is a file, or null with the
// reason in failure.
QFunctionPointer load(QLibrary &library, const QStringList &candidates, const char *entry, QString &failure);

} // namespace ProgramModule
