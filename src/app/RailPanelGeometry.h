#pragma once

#include "RailChromeState.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where a rail panel stands and how large it is, from the rail state and the
// visible frame V of its display. Desktop coordinates (y up, see
// DesktopCoordinates); lengths scale with RailLayout::scaleFactor().
class RailPanelGeometry
{
public:
    // The width an expanded top rail needs for its notification card beside
    // the strip; 0 when no card shows.
    static double topExpandedContentWidth(const RailChromeState &chrome);
    static QSizeF windowSize(const RailChromeState &chrome, const QRectF &visibleFrame);
    static QPointF windowOrigin(const RailChromeState &chrome, const QRectF &visibleFrame, const QSizeF &size);
    static QRectF windowFrame(const RailChromeState &chrome, const QRectF &visibleFrame);

    // The stretch of screen edge that opens the rail when the pointer
    // reaches it, for a panel with the given frame.
    static QRectF hotZone(const RailChromeState &chrome, const QRectF &visibleFrame, const QRectF &panelFrame);
    // The panel frame grown by the margin within which the pointer keeps an
    // open rail from hiding.
    static QRectF nearArea(const RailChromeState &chrome, const QRectF &panelFrame);
};
