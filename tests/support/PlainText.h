#pragma once

#include <QString>

// A display text without the Unicode isolates that wrap each value a
// format inserts, for comparing with the words a test expects.
inline QString plain(QString text)
{
    return text.remove(u'\u2066').remove(u'\u2068').remove(u'\u2069');
}
