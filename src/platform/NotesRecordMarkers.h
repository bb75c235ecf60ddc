#pragma once

#include <QString>

// The markers that separate the fields and records of the notes scripts'
// output, shared by whatever answers the scripts and by their reader.
namespace NotesRecordMarkers {

inline const QString fieldSeparator = QStringLiteral("___TOVIK_FIELD___");
inline const QString noteTerminator = QStringLiteral("___TOVIK_NOTE___");
inline const QString folderTerminator = QStringLiteral("___TOVIK_FOLDER___");

} // namespace NotesRecordMarkers
