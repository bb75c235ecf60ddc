#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The image copies kept in the clipboard image folder.
namespace ImageCopies {

// SHA-256 as 64 lower-case hexadecimal digits.
QString sha256Hex(const QByteArray &bytes);

// A copy already in the folder, named with the prefix, that holds exactly
// these bytes: so that an image copied again after a restart reuses its
// file (and its history entry) instead of becoming a duplicate. Only files
// of the same size are read.
std::optional<QString> existingCopy(const QString &folder, const QString &namePrefix, const QByteArray &bytes);

// Creates the folder (0700) and writes the bytes atomically (0600).
bool write(const QString &folder, const QString &path, const QByteArray &bytes);

} // namespace ImageCopies
