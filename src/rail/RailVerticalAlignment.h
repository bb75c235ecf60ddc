#pragma once

#include "core/RailEnums.h"

#include <Qt>

// Where the collapsed and expanded side rails place their content in the
// panel: against the screen edge, at the chosen height. At the top edge the
// vertical position plays no part.
Qt::Alignment railAlignment(RailVerticalPosition position, RailEdge edge);

#include <QRectF>

// A rectangle of the given size placed in the container by the alignment
// (widget coordinates, y down).
QRectF alignedRect(Qt::Alignment alignment, const QSizeF &size, const QRectF &container);

#include <QRect>

// The pixels a rectangle covers, each edge rounded to the nearest pixel so
// that equal sizes stay equal wherever they stand.
QRect pixelRect(const QRectF &rect);
