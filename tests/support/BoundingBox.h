#pragma once

#include <QList>
#include <QRect>

// The smallest rectangle around a window's shape or a painted region.
inline QRect boundingBox(const QList<QRect> &rectangles)
{
    QRect box;
    for (const QRect &r : rectangles)
        box |= r;
    return box;
}
