#include "CardFonts.h"

#include "rail/RailPainting.h"

namespace CardFonts {

QFont caption(QFont::Weight weight)
{
    return RailPainting::font(11, weight);
}

} // namespace CardFonts
