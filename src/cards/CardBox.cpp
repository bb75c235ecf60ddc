/*
 * Paints a rounded background under its child widgets from two colours that are kept as functions.
 * The setters store them and ask for a repaint; paintEvent() calls them with the scheme of that
 * moment, so a theme change needs no new setter call.
 */
#include "CardBox.h"

#include "rail/RailPainting.h"

#include <QPainter>

CardBox::CardBox(double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CardBox::setFill(CardColor fill)
{
    m_fill = std::move(fill);
    update();
}

void CardBox::setStroke(CardColor stroke, double width)
{
    m_stroke = std::move(stroke);
    m_strokeWidth = width;
    update();
}

void CardBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    // The outline lies inside the bounds, as a stroked overlay does.
    const double inset = m_stroke ? m_strokeWidth / 2 : 0;
    // A pen is centred on its path, so half its width is taken off each side: a 0.8 outline moves
    // the shape in by 0.4.
    const QRectF bounds = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const QPainterPath shape = m_cornerRadius < 0 ? RailPainting::capsule(bounds)
                                                  : RailPainting::roundedRect(bounds, m_cornerRadius);
    // A colour never set is an empty function, and calling it would throw. The fill comes first so
    // that the outline is drawn over its edge.
    if (m_fill)
        painter.fillPath(shape, m_fill(scheme));
    if (m_stroke && m_strokeWidth > 0) {
        QPen pen(m_stroke(scheme), m_strokeWidth);
        painter.strokePath(shape, pen);
    }
}
