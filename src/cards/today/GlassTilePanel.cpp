/*
 * Paints one rounded glass surface of radius 16 across the widget's whole rectangle, built anew
 * for each paint event from the current size, colour scheme and layout direction.
 */
#include "cards/today/GlassTilePanel.h"

#include "kit/RailPainting.h"
#include "theme/LiquidGlassSurface.h"

#include <QPainter>

GlassTilePanel::GlassTilePanel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void GlassTilePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LiquidGlassSurface(RailPainting::roundedRect(QRectF(rect()), 16), TovikGlassProfile::card(),
                       RailPainting::colorScheme(this), layoutDirection())
        .paint(painter);
}
