/*
 * Paints the drop invitation: a tinted rounded field with a symbol on a disc and two lines of text
 * beside it. One flag, set through setTargeted(), chooses the title, symbol, opacities, stroke and
 * scale, so the whole look switches in a single repaint. No drag events are handled here; the
 * owner has to set the flag and clear it again.
 */
#include "FileTrayDropZone.h"

#include "core/L10n.h"
#include "rail/RailModulePresentation.h"
#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

FileTrayDropZone::FileTrayDropZone(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumHeight(86);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FileTrayDropZone::setTargeted(bool targeted)
{
    // Repeated calls with the same state, as a moving drag may cause, cost no repaint.
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    update();
}

// The painted title comes from here too, so a caller reads the wording on show, before any
// eliding.
QString FileTrayDropZone::title() const
{
    return m_targeted ? L10n::text(QStringLiteral("Release to hold files"), QStringLiteral("Release to hold files"))
                      : L10n::text(QStringLiteral("Drop file manager files"), QStringLiteral("Drop file manager files"));
}

void FileTrayDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::fileTray);
    const bool t = m_targeted;
    QRectF bounds(rect());
    // The transform stays on the painter, so the disc, symbol and texts below grow together with
    // the field.
    if (t) {
        // A little larger while targeted, about the centre.
        painter.translate(bounds.center());
        painter.scale(1.015, 1.015);
        painter.translate(-bounds.center());
    }
    const double stroke = t ? 1.25 : 0.9;
    // Half the stroke is taken off each side because the pen is centred on the path; the outline
    // then stays within the bounds at either thickness.
    const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), 19);
    painter.fillPath(shape, RailPainting::withOpacity(tint, t ? 0.18 : 0.065));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(tint, t ? 0.48 : 0.2), stroke));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double circleSide = 38;
    // The disc keeps 17 from the leading edge, which is the right one in right-to-left layouts. At
    // a height of 86 it starts at (86 - 38) / 2 = 24.
    const QRectF circle(rtl ? width() - 17 - circleSide : 17, (height() - circleSide) / 2, circleSide, circleSide);
    QPainterPath disc;
    disc.addEllipse(circle);
    painter.fillPath(disc, RailPainting::withOpacity(tint, t ? 0.2 : 0.1));
    RailPainting::drawSymbol(painter, t ? QStringLiteral("tray.and.arrow.down.fill") : QStringLiteral("plus.circle"),
                             circle, 21, tint);

    const QFont titleFont = RailPainting::font(15, QFont::Bold);
    const QFont subtitleFont = RailPainting::font(11, QFont::DemiBold);
    // Margins of 17, the disc and a gap of 14 come off the width: 260 leaves 174 for text. Left to
    // right it runs from 69 to 243; right to left from 17 to 191, 14 short of the disc at 205.
    const double textWidth = width() - 17 * 2 - circleSide - 14;
    const double left = rtl ? 17 : 17 + circleSide + 14;
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double subtitleHeight = QFontMetricsF(subtitleFont).height();
    // Centres the two lines and the gap of 4 between them as one block.
    const double top = (height() - titleHeight - 4 - subtitleHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(t ? TovikStyle::text().resolved(scheme) : TovikStyle::secondaryText().resolved(scheme));
    RailPainting::drawLine(painter, QRectF(left, top, textWidth, titleHeight),
                           QFontMetricsF(titleFont).elidedText(title(), Qt::ElideRight, textWidth),
                           Qt::AlignVCenter | Qt::AlignLeading);
    painter.setFont(subtitleFont);
    painter.setPen(RailPainting::withOpacity(TovikStyle::secondaryText().resolved(scheme), 0.82));
    const QString subtitle = L10n::text(QStringLiteral("Drag files here to keep them ready."),
                                        QStringLiteral("Drag files here to keep them ready."));
    RailPainting::drawLine(painter, QRectF(left, top + titleHeight + 4, textWidth, subtitleHeight),
                           QFontMetricsF(subtitleFont).elidedText(subtitle, Qt::ElideRight, textWidth),
                           Qt::AlignVCenter | Qt::AlignLeading);
}
