#pragma once

#include "core/NowPlayingItem.h"

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

// The parts of the now-playing hero that follow from the item alone.
namespace NowPlayingHeroModel {

// Where the artwork comes from: a web address for text that begins with
// "http://" or "https://" (as written), else a local file; none for no or
// blank text.
std::optional<QUrl> artworkURL(const NowPlayingItem &item);

// The symbol of the source badge.
QString badgeSymbol(const QString &source);
// The badge text: the source, or "Audio" when there is none.
QString badgeText(const QString &source);

// Artist and source, the empty ones left out, joined by " · ".
QString subtitle(const NowPlayingItem &item);

// The side of the square the hero takes in the space offered.
double squareSide(const QSizeF &offered);

} // namespace NowPlayingHeroModel
