#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

// The rail's geometry is worked out in desktop coordinates: points, origin
// at the bottom left of the primary screen, y growing upwards, so a
// rectangle's y is its bottom edge. Qt's window system works y-down from the
// top left of the virtual desktop. This is the only place that converts
// between the two; everything else stays in one system or the other.
class DesktopCoordinates
{
public:
    // primaryGeometry: the primary screen's rectangle in Qt coordinates.
    explicit DesktopCoordinates(const QRectF &primaryGeometry = QRectF());

    QRectF fromQt(const QRectF &rect) const;
    QRectF toQt(const QRectF &rect) const;
    QPointF fromQt(const QPointF &point) const;
    QPointF toQt(const QPointF &point) const;

private:
    // The desktop origin (bottom left of the primary screen) in Qt terms.
    double m_originX = 0;
    double m_originY = 0;
};

// Edges of a desktop rectangle by name, since QRectF's top() and bottom()
// read the other way round in a y-up system.
inline double minX(const QRectF &r) { return r.x(); }
inline double maxX(const QRectF &r) { return r.x() + r.width(); }
inline double minY(const QRectF &r) { return r.y(); }
inline double maxY(const QRectF &r) { return r.y() + r.height(); }
inline double midX(const QRectF &r) { return r.x() + r.width() / 2; }
inline double midY(const QRectF &r) { return r.y() + r.height() / 2; }

// Whether a rectangle holds a point: its left and bottom edges belong to
// it, its right and top edges do not, so a point on the border between two
// displays belongs to exactly one of them.
inline bool holdsPoint(const QRectF &r, const QPointF &p)
{
    return p.x() >= minX(r) && p.x() < maxX(r) && p.y() >= minY(r) && p.y() < maxY(r);
}
