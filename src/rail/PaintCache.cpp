#include "PaintCache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

void PaintCache::paint(QPainter &painter, const QWidget &widget, const QByteArray &look,
                       const std::function<void(QPainter &)> &draw)
{
    // Only pixels are worth keeping: a device that records what is drawn
    // (a printer, the walk that reads every text) gets the drawing itself.
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) {
        painter.save();
        draw(painter);
        painter.restore();
        return;
    }
    const qreal ratio = widget.devicePixelRatioF();
    const QSize pixels = (QSizeF(widget.size()) * ratio).toSize();
    if (m_image.isNull() || m_image.size() != pixels || m_image.devicePixelRatio() != ratio || look != m_look) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        QPainter kept(&m_image);
        kept.setLayoutDirection(widget.layoutDirection());
        kept.setFont(widget.font());
        draw(kept);
        m_look = look;
        ++m_drawings;
    }
    painter.drawImage(QPointF(0, 0), m_image);
}

void PaintCache::clear()
{
    m_image = QImage();
}
