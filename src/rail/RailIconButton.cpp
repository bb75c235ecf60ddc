#include "RailIconButton.h"

#include "kit/RailPainting.h"
#include "core/L10n.h"
#include "theme/TovikStyle.h"

#include <QPainter>

RailIconButton::RailIconButton(const QString &symbol, const QString &help, std::function<void()> action,
                               QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(L10n::text(help, help));
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void RailIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = TovikStyle::secondaryText().resolved(RailPainting::colorScheme(this));
    RailPainting::drawSymbol(painter, m_symbol, QRectF(rect()), 13, color);
}
