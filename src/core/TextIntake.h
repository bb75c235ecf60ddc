#pragma once

#include <QString>

// How much of a text from outside (a copied text, a title another
// application sets) the views are given: far more than a line or a row can
// show, and little enough that laying it out costs next to nothing however
// long the text was.
namespace TextIntake {

constexpr qsizetype displayCharacters = 4096;

// The text, or its start when it is longer than displayCharacters, cut
// where the user sees a character end. Costs the same for any length.
QString forDisplay(const QString &text);

} // namespace TextIntake
