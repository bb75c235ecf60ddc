#include "FileDropBubble.h"

#include "EdgeAlertGlass.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/LiquidGlassSurface.h"

#include <QPainter>

FileDropBubble::FileDropBubble(RailModule module, QWidget *parent) : QWidget(parent), m_module(module)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

QRectF FileDropBubble::frameFor(const QRectF &buttonFrame)
{
    QRectF frame(QPointF(), buttonFrame.size() * scale);
    frame.moveCenter(buttonFrame.center());
    return frame;
}

void FileDropBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = RailModulePresentation::tint(m_module);
    // The outline is a stroke of the shape, half of it outside.
    const QRectF bubble = QRectF(rect()).adjusted(0.55, 0.55, -0.55, -0.55);
    const QPainterPath shape = RailPainting::roundedRect(bubble, cornerRadius * scale);
    LiquidGlassSurface(shape, EdgeAlertGlass::profile(tint, EdgeAlertGlass::edgeHandleDropShadow),
                       RailPainting::colorScheme(this))
        .paint(painter);
    painter.strokePath(shape, QPen(RailPainting::withOpacity(tint, 0.44), 1.1));
}
