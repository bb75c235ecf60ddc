#pragma once

#include <QFont>

// The text styles the cards name without a size.
namespace CardFonts {

// The small print under a control: status lines, hints, details.
QFont caption(QFont::Weight weight = QFont::Normal);

} // namespace CardFonts
