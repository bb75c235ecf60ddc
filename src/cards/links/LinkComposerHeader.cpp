/*
 * Paints a full-width clickable row with a symbol and a label that is shortened when space runs
 * out. Width is left to the layout, while the height follows from the label font. The click is the
 * one inherited from the button base, so the owner connects to clicked().
 */
#include "cards/links/LinkComposerHeader.h"
#include "kit/KitMetrics.h"

#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont labelFont()
{
    return RailPainting::font(12, QFont::Bold);
}

} // namespace

LinkComposerHeader::LinkComposerHeader(QWidget *parent) : QAbstractButton(parent)
{
    setText(L10n::text(QStringLiteral("Add favorite website"), QStringLiteral("Add favorite website")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize LinkComposerHeader::sizeHint() const
{
    // The 18 leaves 9 above and below the line; rounding up keeps a fractional line height from
    // being cut.
    return QSize(200, int(std::ceil(KitMetrics::lineHeight(labelFont()) + 18)));
}

void LinkComposerHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    painter.fillPath(RailPainting::roundedRect(QRectF(rect()), 10),
                     RailPainting::withOpacity(TovikStyle::surface().resolved(scheme), 0.42));
    const QColor color = TovikStyle::secondaryText().resolved(scheme);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double side = 14;
    const QRectF symbol(rtl ? width() - 10 - side : 10, (height() - side) / 2, side, side);
    RailPainting::drawSymbol(painter, QStringLiteral("link.badge.plus"), symbol, 12, color);
    painter.setFont(labelFont());
    painter.setPen(color);
    // The 26 is the two outer margins of 10 plus the gap of 6. At width 200 the text runs from 30
    // to 190; right to left, the symbol sits at 176 and the text runs from 10 to 170.
    const QRectF textFrame(rtl ? 10 : 10 + side + 6, 0, width() - 26 - side, height());
    RailPainting::drawLine(painter, textFrame,
                           QFontMetricsF(labelFont()).elidedText(text(), Qt::ElideRight, textFrame.width()),
                           Qt::AlignVCenter | Qt::AlignLeading);
}
