#pragma once

#include <QList>
#include <QRect>

class QImage;
class QWidget;

// The part of a translucent window that its content really paints. Where no
// compositing manager blends translucent pixels with what lies below, they
// show black, so the window is cut down to this part: pixels at least half
// opaque. Fainter ones (soft shadows, the outer half of an antialiased edge)
// would only darken the desktop behind them.
class PaintedRegion
{
public:
    static constexpr int alphaThreshold = 128;

    // The window and its children drawn on a clear image at the window's
    // device pixel ratio, as drawn for the cut (without the moving
    // decorations).
    static QImage render(QWidget &window);
    // The painted pixels of an image as rectangles in its pixels, in bands
    // from top to bottom and left to right within a band; equal rows form
    // one band.
    static QList<QRect> rectangles(const QImage &image);
};
