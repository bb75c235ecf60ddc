#include "DesktopCoordinates.h"

DesktopCoordinates::DesktopCoordinates(const QRectF &primaryGeometry)
    : m_originX(primaryGeometry.x())
    , m_originY(primaryGeometry.y() + primaryGeometry.height())
{
}

// The flip is its own inverse apart from the direction of the shift.
QRectF DesktopCoordinates::fromQt(const QRectF &rect) const
{
    return QRectF(rect.x() - m_originX, m_originY - (rect.y() + rect.height()), rect.width(), rect.height());
}

QRectF DesktopCoordinates::toQt(const QRectF &rect) const
{
    return QRectF(rect.x() + m_originX, m_originY - (rect.y() + rect.height()), rect.width(), rect.height());
}

QPointF DesktopCoordinates::fromQt(const QPointF &point) const
{
    return QPointF(point.x() - m_originX, m_originY - point.y());
}

QPointF DesktopCoordinates::toQt(const QPointF &point) const
{
    return QPointF(point.x() + m_originX, m_originY - point.y());
}
