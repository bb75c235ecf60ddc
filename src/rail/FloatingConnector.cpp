#include "FloatingConnector.h"

#include "RailModulePresentation.h"
#include "RailPainting.h"
#include "core/RailLayout.h"
#include "theme/TovikStyle.h"

#include <QPainter>

#include <algorithm>

FloatingConnector::FloatingConnector(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FloatingConnector::setPlacement(RailModule module, double y, RailEdge edge)
{
    m_module = module;
    m_y = y;
    m_edge = edge;
    update();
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
    const double s = RailLayout::scaleFactor();
    const double railWidth = width();
    const QColor tint = RailModulePresentation::tint(m_module);

    const double lineWidth = connectorWidth(m_edge, railWidth, s);
    QRectF line(0, 0, lineWidth, 2);
    line.moveCenter(QPointF(midX(m_edge, railWidth, s), m_y));
    QRectF dot(0, 0, 4, 4);
    dot.moveCenter(QPointF(startX(m_edge, railWidth, s), m_y));
    QPainterPath shape = RailPainting::capsule(line);
    QPainterPath dotShape;
    dotShape.addEllipse(dot);
    RailPainting::drawShadow(painter, shape.united(dotShape), RailPainting::withOpacity(tint, 0.08), 7, QPointF());
    painter.fillPath(shape, RailPainting::withOpacity(tint, 0.2));
    painter.fillPath(dotShape,
                     RailPainting::withOpacity(TovikStyle::iconPrimary().resolved(RailPainting::colorScheme(this)), 0.34));
}
