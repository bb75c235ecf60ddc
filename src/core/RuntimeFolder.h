#pragma once

#include <QString>

// The per-user folder for files that only matter while the user is logged
// in (locks, generated sounds): $XDG_RUNTIME_DIR when the session has one,
// else a folder "amvo-<uid>" of mode 0700 in the system's temporary folder.
// Files inside are opened with O_NOFOLLOW, since the fallback lives in a
// folder that every user can write to.
namespace RuntimeFolder {

// Empty when no safe folder can be had: the fallback exists but is not a
// real folder owned by this user with mode 0700 (someone planted it).
QString path();

} // namespace RuntimeFolder
