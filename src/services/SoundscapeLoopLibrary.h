#pragma once

#include <QString>

#include <optional>

// The ambient loops as files: made once by the synthesiser, on first use,
// in the user's cache folder, and reused from there afterwards. Nothing
// is made at start-up.
namespace SoundscapeLoopLibrary {

inline const QString folderName = QStringLiteral("Amvo_Soundscapes_v1");
inline const QString oceanFile = QStringLiteral("01_Ocean.wav");
inline const QString forestFile = QStringLiteral("02_Forest_Birds.wav");
inline const QString rainFile = QStringLiteral("03_Rain.wav");
inline const QString streamFile = QStringLiteral("04_Stream.wav");

// The loop's file in the default folder ($XDG_CACHE_HOME/Amvo/...), made
// when missing; none for an unknown name or when it cannot be written.
std::optional<QString> locate(const QString &filename);

// The same inside the given folder.
std::optional<QString> locateIn(const QString &folder, const QString &filename);

} // namespace SoundscapeLoopLibrary
