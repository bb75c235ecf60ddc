#pragma once

#include "theme/TovikColorScheme.h"

#include <QFont>
#include <QMarginsF>
#include <QRectF>

class QPainter;

// Every text field: medium text on a shaded, outlined, rounded ground.
class TovikTextFieldStyle
{
public:
    static constexpr double cornerRadius = 9;
    static constexpr double outlineOpacity = 0.45;
    static constexpr double outlineWidth = 0.8;
    static QMarginsF padding() { return QMarginsF(10, 8, 10, 8); }
    static QFont font();

    // The ground and the outline; the field draws its text on top.
    static void paintBackground(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme);
};
