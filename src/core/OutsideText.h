#pragma once

#include <QString>
#include <QStringList>

// Texts that other programs hand to Amvo (a media player's title and
// artists, its name) are cut where they come in to what a view could ever
// show, so a text of megabytes is never carried, compared or laid out
// whole.
namespace OutsideText {

// The longest text kept, in UTF-16 code units: many lines of any card,
// far more than fits.
inline constexpr qsizetype displayLimit = 4096;

// The text, cut to the limit where a character ends.
QString capped(const QString &text);

// The entries while their joined length stays within the limit, the last
// one cut.
QStringList capped(const QStringList &texts);

} // namespace OutsideText
