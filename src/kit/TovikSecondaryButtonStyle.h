#pragma once

#include "theme/TovikColorScheme.h"

#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QString>

class QPainter;

// The other actions of a group: a bold label on a raised, outlined surface.
class TovikSecondaryButtonStyle
{
public:
    static constexpr double cornerRadius = 9;
    static constexpr double pressedFillOpacity = 0.7;
    static constexpr double pressedScale = 0.97;
    static constexpr double outlineOpacity = 0.45;
    static constexpr double outlineWidth = 0.8;
    static QMarginsF padding() { return QMarginsF(10, 7, 10, 7); }
    static QFont font();

    static void paint(QPainter &painter, const QRectF &bounds, const QString &text, double pressed,
                      TovikColorScheme scheme, const QString &symbol = {});
};
