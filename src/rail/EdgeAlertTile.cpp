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
    const QColor tint = RailModulePresentation::tint(m_look.module);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    // The rings beneath repaint the tile with every frame; its drawing is
    // kept until its look changes.
    m_drawing.paint(painter, *this, RailPainting::lookKey(scheme, tint, layoutDirection()), [&](QPainter &kept) {
        kept.setRenderHint(QPainter::Antialiasing);
        const QRectF tile = tileRect();
        const QPainterPath shape = RailPainting::roundedRect(tile, cornerRadius);
        LiquidGlassSurface(shape, EdgeAlertGlass::profile(tint, m_look.shadow), scheme).paint(kept);
        // A stroke of the path itself, half inside and half outside.
        kept.strokePath(shape, QPen(RailPainting::withOpacity(tint, m_look.strokeOpacity), m_look.strokeWidth));
        Q_UNUSED(m_look.symbolWeight)
        RailPainting::drawSymbol(kept, m_look.symbol, tile, symbolSize, tint);
    });
}
