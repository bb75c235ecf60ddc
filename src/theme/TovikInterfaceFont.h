#pragma once

#include <QFont>

// The face every text of the interface is drawn in unless a view names
// another: bundled, so that the texts' widths are those the views were
// sized for, whatever face the desktop prefers.
namespace TovikInterfaceFont {

// Registers the bundled Latin and Arabic faces for this process, once:
// from any thread once the application exists, and a call while another
// thread registers them returns when they are registered.
void registerFaces();

// The application's font in an interface language (a language code, "ar"
// for Arabic): the face of the language's script first, the other for the
// letters it lacks, so Latin digits and punctuation in an Arabic text keep
// the Latin face and an Arabic title in an English view the Arabic one.
// The first face gives every line its height: an Arabic interface takes
// the Arabic face's, which hold the marks above and below its letters. A
// face the build does not carry is left out; with neither, the system's
// face at the same size. The faces are named as their files declare them,
// registered or not: the font may be set before registerFaces() returns, as
// long as no text is measured or drawn in between.
QFont font(const QString &languageCode);

} // namespace TovikInterfaceFont
