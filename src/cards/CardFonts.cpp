/*
 * Gives the caption style as the rail's font at size 11.
 */
#include "cards/CardFonts.h"

#include "kit/RailPainting.h"

namespace CardFonts {

QFont caption(QFont::Weight weight)
{
    return RailPainting::font(11, weight);
}

} // namespace CardFonts
