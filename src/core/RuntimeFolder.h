#pragma once

#include <QString>

#include <optional>

// The per-user folder for short-lived files (artwork, generated sounds):
// $XDG_RUNTIME_DIR when the session has one, else a folder "amvo-<uid>" in
// the system's temporary folder that only this user can enter. Another
// local user can never plant or read files there.
namespace RuntimeFolder {

// None when no safe folder can be had (the fallback exists but belongs to
// someone else, is a link, or is open to others).
std::optional<QString> path();

// A folder of that name inside path(), created owner-only when missing;
// none when it cannot be made or is not a plain folder of this user.
std::optional<QString> subfolder(const QString &name);

} // namespace RuntimeFolder
