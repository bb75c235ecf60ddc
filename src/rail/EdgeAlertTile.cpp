#include "EdgeAlertTile.h"

#include "EdgeAlertGlass.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/LiquidGlassSurface.h"

#include <QPainter>

EdgeAlertTile::EdgeAlertTile(const Look &look, QWidget *parent) : QWidget(parent), m_look(look)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

QRectF EdgeAlertTile::tileRect() const
{
    QRectF tile(QPointF(), m_look.tileSize);
    tile.moveCenter(QRectF(rect()).center());
    return tile;
}

void EdgeAlertTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = RailModulePresentation::tint(m_look.module);
    const QRectF tile = tileRect();
    const QPainterPath shape = RailPainting::roundedRect(tile, cornerRadius);
    LiquidGlassSurface(shape, EdgeAlertGlass::profile(tint, m_look.shadow), RailPainting::colorScheme(this))
        .paint(painter);
    // A stroke of the path itself, half inside and half outside.
    painter.strokePath(shape, QPen(RailPainting::withOpacity(tint, m_look.strokeOpacity), m_look.strokeWidth));
    Q_UNUSED(m_look.symbolWeight)
    RailPainting::drawSymbol(painter, m_look.symbol, tile, symbolSize, tint);
}
