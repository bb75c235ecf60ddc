/*
 * Supplies a button's size, symbol and repainting, while the look comes from the function given to
 * the constructor. That function must not be empty, because paintEvent() calls it unchecked.
 */
#include "CardButton.h"

#include "rail/RailPainting.h"

#include <QPainter>

CardButton::CardButton(QSize size, Painter painter, QWidget *parent)
    : QAbstractButton(parent)
    , m_painter(std::move(painter))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setPreferredSize(size);
}

void CardButton::setSymbol(const QString &symbol)
{
    if (symbol == this->symbol())
        return;
    // A dynamic property emits no signal for a repaint, hence the update() that follows.
    setProperty("symbol", symbol);
    update();
}

void CardButton::setPreferredSize(QSize size)
{
    m_size = size;
    // Width 0 stands for "as wide as the layout allows": QSize(0, 30) stretches sideways at height
    // 30, while QSize(28, 28) stays fixed.
    if (size.width() > 0)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

QSize CardButton::minimumSizeHint() const
{
    return QSize(m_size.width() > 0 ? m_size.width() : 0, m_size.height());
}

void CardButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the owner's function runs, so a disabled button is dimmed without that function
    // having to handle it.
    if (!isEnabled())
        painter.setOpacity(0.45);
    m_painter(painter, QRectF(rect()), *this, RailPainting::colorScheme(this));
}
