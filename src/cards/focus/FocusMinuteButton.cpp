#include "cards/focus/FocusMinuteButton.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

FocusMinuteButton::FocusMinuteButton(const QString &symbol, QWidget *parent) : QAbstractButton(parent), m_symbol(symbol)
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void FocusMinuteButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor color = isEnabled() ? TovikStyle::text().resolved(scheme)
                                     : RailPainting::withOpacity(TovikStyle::mutedText().resolved(scheme), 0.44);
    RailPainting::drawSymbol(painter, m_symbol, QRectF(rect()), 18, color);
}
