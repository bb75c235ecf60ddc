#pragma once

#include <QString>

#include <optional>

// The per-user folder for files that only matter while the user is logged
// in (the single-instance lock, generated sounds, artwork): $XDG_RUNTIME_DIR
// when the session has a private one, else a folder "amvo-<uid>" of mode
// 0700 in the system's temporary folder. Files inside are opened with
// O_NOFOLLOW, since the fallback lives in a folder every user can write to.
namespace RuntimeFolder {

// None when no safe folder can be had: the fallback exists but is not a
// real folder owned by this user with mode 0700 (someone planted it).
std::optional<QString> path();

// A folder of that name inside path(), created owner-only when missing;
// none when it cannot be made or is not a plain folder of this user.
std::optional<QString> subfolder(const QString &name);

} // namespace RuntimeFolder
