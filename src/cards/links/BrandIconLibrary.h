#pragma once

#include <QImage>
#include <QString>

#include <optional>

struct SavedLink;

// The brand artwork of well-known sites: a link's host, through a fixed
// table of hosts, names a brand whose drawing the application carries in
// its resources. Nothing is read from outside the resources.
namespace BrandIconLibrary {

// The brand a link's host belongs to: the host itself (lower case, without
// "www.") or any subdomain of a listed host; none for other hosts.
std::optional<QString> slug(const SavedLink &link);

// The resource of a brand's drawing; none when the build carries none.
std::optional<QString> iconPath(const QString &slug);

// Whether the link has artwork to show.
bool hasImage(const SavedLink &link);

// The link's artwork fitted into a square of side points, drawn at the
// device's pixel ratio, in the brand's colour; a null image without
// artwork. On a dark background a near-black brand is drawn in white so it
// stays visible. Drawings are kept once read and images once drawn.
QImage image(const SavedLink &link, double side, qreal devicePixelRatio, bool darkBackground = false);

// Every host the table lists, for tests.
QStringList hosts();

} // namespace BrandIconLibrary
