#include "ToolStripControl.h"

#include "kit/RailPainting.h"
#include "core/L10n.h"
#include "theme/TovikStyle.h"

#include <QPainter>

ToolStripControl::ToolStripControl(const QString &symbol, double pointSize, const QString &help, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_pointSize(pointSize)
{
    setFocusPolicy(Qt::NoFocus);
    setToolTip(L10n::text(help, help));
}

void ToolStripControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.6);
    RailPainting::drawSymbol(painter, m_symbol, QRectF(rect()), m_pointSize,
                             TovikStyle::secondaryText().resolved(RailPainting::colorScheme(this)));
}
