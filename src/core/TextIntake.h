#pragma once

#include <QString>
#include <QStringList>

// How much of a text from outside (a copied text, a title or an artist a
// media player sets, a calendar's summary) the views are given: far more
// than a line or a row can show, and little enough that carrying,
// comparing or laying it out costs next to nothing however long the text
// was.
namespace TextIntake {

// In UTF-16 code units: many lines of any card, far more than fits.
constexpr qsizetype displayCharacters = 4096;

// The text, or its start when it is longer than displayCharacters, cut
// where the user sees a character end. Costs the same for any length.
QString forDisplay(const QString &text);

// The entries while their joined length stays within displayCharacters,
// the last one cut.
QStringList forDisplay(const QStringList &texts);

} // namespace TextIntake
