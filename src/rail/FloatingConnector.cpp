#include "FloatingConnector.h"

#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "WindowCut.h"
#include "core/RailLayout.h"
#include "theme/TovikStyle.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double glowRadius = 7;

} // namespace

FloatingConnector::FloatingConnector(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FloatingConnector::setPlacement(RailModule module, double y, RailEdge edge)
{
    if (module == m_module && y == m_y && edge == m_edge)
        return;
    // The connector lies over the whole rail: updating all of it would
    // repaint the whole window for a line a few pixels high, on every
    // change of the state. Only its own look changes everything it draws.
    const bool sameLook = module == m_module && edge == m_edge;
    const QRect before = paintedArea();
    m_module = module;
    m_y = y;
    m_edge = edge;
    // The line runs in the gap between the strip and the card, outside
    // their shapes, and moves without moving this widget.
    WindowCut::changed(this);
    if (!sameLook) {
        update();
        return;
    }
    update(before);
    update(paintedArea());
}

FloatingConnector::Shapes FloatingConnector::shapes() const
{
    const double s = RailLayout::scaleFactor();
    const double railWidth = width();
    QRectF line(0, 0, connectorWidth(m_edge, railWidth, s), 2);
    line.moveCenter(QPointF(midX(m_edge, railWidth, s), m_y));
    QRectF dot(0, 0, 4, 4);
    dot.moveCenter(QPointF(startX(m_edge, railWidth, s), m_y));
    Shapes shapes{RailPainting::capsule(line), QPainterPath()};
    shapes.dot.addEllipse(dot);
    return shapes;
}

QRect FloatingConnector::paintedArea() const
{
    const Shapes drawn = shapes();
    const QPainterPath both = drawn.line.united(drawn.dot);
    const QRectF area =
        both.boundingRect().united(RailPainting::shadowArea(both, glowRadius, QPointF(), devicePixelRatioF()));
    // A pixel more on each side for the antialiased edges.
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

double FloatingConnector::startX(RailEdge edge, double railWidth, double scale)
{
    return edge == RailEdge::left ? 90 * scale + 6 : railWidth - 107 * scale + 6;
}

double FloatingConnector::endX(RailEdge edge, double railWidth, double scale)
{
    return edge == RailEdge::left ? 107 * scale - 6 : railWidth - 90 * scale - 6;
}

double FloatingConnector::connectorWidth(RailEdge edge, double railWidth, double scale)
{
    return std::max(endX(edge, railWidth, scale) - startX(edge, railWidth, scale), 18.0);
}

double FloatingConnector::midX(RailEdge edge, double railWidth, double scale)
{
    return startX(edge, railWidth, scale) + connectorWidth(edge, railWidth, scale) / 2;
}

void FloatingConnector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = RailModulePresentation::tint(m_module);
    const Shapes drawn = shapes();
    RailPainting::drawShadow(painter, drawn.line.united(drawn.dot), RailPainting::withOpacity(tint, 0.08), glowRadius,
                             QPointF());
    painter.fillPath(drawn.line, RailPainting::withOpacity(tint, 0.2));
    painter.fillPath(drawn.dot,
                     RailPainting::withOpacity(TovikStyle::iconPrimary().resolved(RailPainting::colorScheme(this)), 0.34));
}
