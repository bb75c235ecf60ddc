#pragma once

#include <QString>
#include <QStringList>

// Registers the fonts shipped in the application's resources for this
// process only, from any thread once the application exists. A missing
// file or a failed registration is not an error: views that ask for the
// face then get the fallback font.
namespace TovikFontLoader {

// The font "name" is the file Fonts/<name>.<extension> or, for a face that
// ships split by script, every Fonts/<name>/*.<extension>.
void registerFont(const QString &name, const QString &extension);

// Learns the families the faces' files declare without registering them
// (a read of each file's name table), so that a font can name a face
// before the font system has it.
void readFont(const QString &name, const QString &extension);

// The family under which a face is found, given the face's PostScript name
// ("EduNSWACTCursive-Regular"): the one it was registered under, or before
// that the one its file declares; empty when the face was neither read nor
// registered.
QString family(const QString &postScriptName);

} // namespace TovikFontLoader
