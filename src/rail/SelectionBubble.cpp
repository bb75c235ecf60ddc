#include "SelectionBubble.h"

#include "EdgeAlertGlass.h"
#include "kit/RailPainting.h"
#include "theme/LiquidGlassSurface.h"

#include <QPainter>

SelectionBubble::SelectionBubble(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SelectionBubble::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void SelectionBubble::setAppearance(double scale, double opacity)
{
    m_scale = scale;
    m_opacity = opacity;
    update();
}

void SelectionBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF bounds = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    painter.translate(bounds.center());
    painter.scale(m_scale, m_scale);
    painter.translate(-bounds.center());
    const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius);
    // The control glass of the edge alerts, with a shadow of its own.
    LiquidGlassSurface(shape, EdgeAlertGlass::profile(m_tint, TovikGlassShadow{0.08, 9, 0, 5}),
                       RailPainting::colorScheme(this))
        .paint(painter);
    painter.strokePath(shape, QPen(RailPainting::withOpacity(m_tint, 0.24), 0.8));
}
