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

// The family under which a registered face is found, given the face's
// PostScript name ("EduNSWACTCursive-Regular"); empty before registration
// or when the face could not be registered.
QString family(const QString &postScriptName);

} // namespace TovikFontLoader
