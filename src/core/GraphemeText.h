#pragma once

#include <QString>

// Text cut where the user sees a character end, never inside a surrogate
// pair or between a letter and its combining marks.
namespace GraphemeText {

// The first n user-perceived characters of a text (all of it when shorter).
QString firstCharacters(const QString &text, int n);

} // namespace GraphemeText
