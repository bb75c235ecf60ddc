#pragma once

#include <QFont>

// The face every text of the interface is drawn in unless a view names
// another: bundled, so that the texts' widths are those the views were
// sized for, whatever face the desktop prefers.
namespace TovikInterfaceFont {

// Registers the bundled Latin and Arabic faces for this process.
void registerFaces();

// The application's font: the Latin face, then the Arabic face for the
// letters the first lacks (Latin digits and punctuation in an Arabic text
// keep the Latin face). A face the build does not carry is left out; with
// neither, the system's face at the same size.
QFont font();

} // namespace TovikInterfaceFont
