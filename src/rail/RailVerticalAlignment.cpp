#include "RailVerticalAlignment.h"

Qt::Alignment railAlignment(RailVerticalPosition position, RailEdge edge)
{
    if (edge == RailEdge::top)
        return Qt::AlignTop | Qt::AlignHCenter;
    // Absolute: the screen edge does not swap sides in right-to-left text.
    const Qt::Alignment horizontal = edge == RailEdge::left ? Qt::AlignLeft | Qt::AlignAbsolute : Qt::AlignRight | Qt::AlignAbsolute;
    switch (position) {
    case RailVerticalPosition::top: return horizontal | Qt::AlignTop;
    case RailVerticalPosition::center: return horizontal | Qt::AlignVCenter;
    case RailVerticalPosition::bottom: return horizontal | Qt::AlignBottom;
    }
    return horizontal | Qt::AlignVCenter;
}

QRectF alignedRect(Qt::Alignment alignment, const QSizeF &size, const QRectF &container)
{
    double x = container.x() + (container.width() - size.width()) / 2;
    if (alignment & Qt::AlignLeft)
        x = container.x();
    else if (alignment & Qt::AlignRight)
        x = container.x() + container.width() - size.width();
    double y = container.y() + (container.height() - size.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = container.y();
    else if (alignment & Qt::AlignBottom)
        y = container.y() + container.height() - size.height();
    return QRectF(QPointF(x, y), size);
}

QRect pixelRect(const QRectF &rect)
{
    const int left = qRound(rect.x());
    const int top = qRound(rect.y());
    return QRect(left, top, qRound(rect.x() + rect.width()) - left, qRound(rect.y() + rect.height()) - top);
}
