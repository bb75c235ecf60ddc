/*
 * Paints a clickable clipboard entry as two single lines, a bold title over a smaller detail. The
 * title is kept as the button's own text and the detail in a member; clicking is left to
 * QAbstractButton. sizeHint() and paintEvent() add up the same two font heights and the gap of 1.
 */
#include "ClipboardEntryText.h"

#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont titleFont()
{
    return RailPainting::font(12, QFont::Bold);
}

QFont detailFont()
{
    return RailPainting::font(10, QFont::DemiBold);
}

} // namespace

ClipboardEntryText::ClipboardEntryText(const QString &title, const QString &detail, QWidget *parent)
    : QAbstractButton(parent)
    , m_detail(detail)
{
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Clicking an entry does not move the keyboard focus to it.
    setFocusPolicy(Qt::NoFocus);
}

QSize ClipboardEntryText::sizeHint() const
{
    // The width of 120 is only a starting point, as the policy lets the entry expand; the height
    // is fixed to the two lines.
    return QSize(120, int(std::ceil(QFontMetricsF(titleFont()).height() + 1 + QFontMetricsF(detailFont()).height())));
}

void ClipboardEntryText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const double titleHeight = QFontMetricsF(titleFont()).height();
    const double detailHeight = QFontMetricsF(detailFont()).height();
    const double top = (height() - titleHeight - 1 - detailHeight) / 2;
    // Entries are shown as copied: one line each, never looked up.
    painter.setFont(titleFont());
    painter.setPen(TovikStyle::text().resolved(scheme));
    painter.drawText(QRectF(0, top, width(), titleHeight), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                     QFontMetricsF(titleFont()).elidedText(text().simplified(), Qt::ElideRight, width()));
    // Both texts go through simplified(), which turns line breaks and runs of spaces into one
    // space, so a copy of several lines still reads as one. Eliding comes after it, to measure
    // what is really drawn.
    painter.setFont(detailFont());
    painter.setPen(TovikStyle::secondaryText().resolved(scheme));
    painter.drawText(QRectF(0, top + titleHeight + 1, width(), detailHeight),
                     Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                     QFontMetricsF(detailFont()).elidedText(m_detail.simplified(), Qt::ElideRight, width()));
}
