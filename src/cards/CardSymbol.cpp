/*
 * Paints one symbol centred in a widget of fixed size, over an optional rounded backing. Colours
 * are kept as functions of the scheme and called in paintEvent(), so a repaint is enough to follow
 * a scheme change. The setters only repaint, since the frame never depends on the symbol.
 */
#include "cards/CardSymbol.h"

#include "kit/RailPainting.h"

#include <QPainter>

CardSymbol::CardSymbol(const QString &symbol, double pointSize, KitColor color, QSize frame, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_pointSize(pointSize)
    , m_color(std::move(color))
    , m_frame(frame)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(frame);
}

void CardSymbol::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void CardSymbol::setColor(KitColor color)
{
    m_color = std::move(color);
    update();
}

void CardSymbol::setBacking(double cornerRadius, KitColor fill)
{
    m_backingRadius = cornerRadius;
    m_backing = std::move(fill);
    update();
}

void CardSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    // An empty function means no backing, the state until setBacking() is called. The backing goes
    // first so that the symbol lies on top.
    if (m_backing)
        painter.fillPath(RailPainting::roundedRect(QRectF(rect()), m_backingRadius), m_backing(scheme));
    RailPainting::drawSymbol(painter, m_symbol, QRectF(rect()), m_pointSize, m_color(scheme));
}
