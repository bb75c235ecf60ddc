#pragma once

#include "theme/TovikColorScheme.h"
#include "theme/TovikTheme.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QString>

class QPainter;

// The main action of a group: a bold label on the theme's accent colour,
// dimmed and shrunk a little while pressed.
class TovikPrimaryButtonStyle
{
public:
    static constexpr double cornerRadius = 9;
    static constexpr double pressedFillOpacity = 0.78;
    static constexpr double pressedScale = 0.97;
    static QMarginsF padding() { return QMarginsF(11, 7, 11, 7); }
    static QFont font();

    // Under heroLight the label stays readable on the hero colour; on every
    // other theme it is black.
    static QColor labelColor(TovikTheme theme, double heroColorLuminance);
    static QColor fillColor(TovikTheme theme, const QColor &heroColor);

    // pressed: 0 released ... 1 pressed, in between while animating.
    static void paint(QPainter &painter, const QRectF &bounds, const QString &text, double pressed, const QString &symbol = {});
};
