/*
 * Draws one tinted symbol over an optional tile in a fixed-size widget. The setters store values
 * and schedule a repaint, and paintEvent() resolves the colour each time, so an unset tint picks
 * up the palette in force at that moment.
 */
#include "SettingsSymbol.h"
#include "kit/KitPalette.h"

#include "SettingsStyle.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <QPainter>

SettingsSymbol::SettingsSymbol(const QString &symbol, double symbolSize, QSize frame, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_symbolSize(symbolSize), m_frame(frame)
{
    setFixedSize(frame);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SettingsSymbol::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void SettingsSymbol::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

void SettingsSymbol::setTile(double opacity, double cornerRadius)
{
    m_tileOpacity = opacity;
    m_tileRadius = cornerRadius;
    update();
}

void SettingsSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor tint = m_tint.isValid() ? m_tint : KitPalette::resolved(TovikStyle::text(), this);
    if (m_tileOpacity > 0) {
        QColor fill = tint;
        // The tile multiplies the tint's own alpha instead of replacing it: a tint at 0.5 with a
        // tile opacity of 0.2 fills at 0.1.
        fill.setAlphaF(float(fill.alphaF() * m_tileOpacity));
        SettingsStyle::paintRoundedShape(painter, rect(), m_tileRadius, fill);
    }
    const QSizeF side(m_symbolSize, m_symbolSize);
    const QRectF target(QPointF(rect().center()) - QPointF(side.width() / 2 - 0.5, side.height() / 2 - 0.5), side);
    painter.drawImage(target, SymbolImage::image(m_symbol, side, tint, devicePixelRatioF()));
}
