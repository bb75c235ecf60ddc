/*
 * Paints a translucent rounded box with a thin outline as a widget's background. The drawing is a
 * static method that takes any painter, so the same box can be painted without a widget of this
 * class.
 */
#include "RaisedCardBox.h"

#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

RaisedCardBox::RaisedCardBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void RaisedCardBox::paintBox(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme)
{
    // The painter is the caller's, so the changed render hint is put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius);
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.42));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.26), 0.8));
    painter.restore();
}

void RaisedCardBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBox(painter, QRectF(rect()), RailPainting::colorScheme(this));
}
