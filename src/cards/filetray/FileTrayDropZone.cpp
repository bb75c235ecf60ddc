/*
 * Paints a rounded panel with a symbol in a disc beside a wrapped title and a one-line hint, in
 * two looks chosen by a single flag. The flag also picks the title's wording, so it affects the
 * height as well as the colours, and changing it asks for both a new layout and a repaint.
 * Measuring and painting share the same fonts, text width and title wrapping, which keeps the
 * reserved height in step with what is drawn.
 */
#include "cards/filetray/FileTrayDropZone.h"

#include "kit/KitPalette.h"
#include "theme/ColorContrast.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitText.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double inset = 17;
constexpr double verticalInset = 18;
constexpr double circleSide = 38;
constexpr double circleGap = 14;
constexpr double textSpacing = 4;
constexpr int leastHeight = 86;
constexpr double subtitleScale = 0.78;

QFont titleFont() { return RailPainting::font(15, QFont::Bold); }
QFont subtitleFont() { return RailPainting::font(11, QFont::DemiBold); }

// The width left beside the disc: a zone 260 wide leaves 260 - 34 - 38 - 14 = 174. A zone narrower
// than the fixed parts gives 0 rather than a negative width.
double textWidth(double width)
{
    return std::max(0.0, width - inset * 2 - circleSide - circleGap);
}

} // namespace

FileTrayDropZone::FileTrayDropZone(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumHeight(leastHeight);
    // The vertical policy is fixed, but at the height heightForWidth gives, so a layout has to be
    // told that the height depends on the width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FileTrayDropZone::setTargeted(bool targeted)
{
    // A repeated call with the same state costs neither a layout pass nor a repaint.
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    // The other title may take other lines.
    updateGeometry();
    update();
}

QString FileTrayDropZone::subtitle() const
{
    return L10n::text(QStringLiteral("Drag files here to keep them ready."),
                      QStringLiteral("Drag files here to keep them ready."));
}

QStringList FileTrayDropZone::titleLines(double width) const
{
    // The title takes the lines it needs; the zone grows to hold them.
    return RailPainting::textLines(textWidth(width), title(), titleFont(), 0);
}

int FileTrayDropZone::heightForWidth(int width) const
{
    const double text = double(titleLines(width).size()) * QFontMetricsF(titleFont()).height() + textSpacing +
                        QFontMetricsF(subtitleFont()).height();
    return std::max(leastHeight, int(std::ceil(text + verticalInset * 2)));
}

QSize FileTrayDropZone::sizeHint() const
{
    // The height is worked out for the width the zone has now, while the preferred width stays
    // 260. A zone without a width yet is measured at 260, as wrapping in no room would give a
    // meaningless line count.
    const int width = this->width() > 0 ? this->width() : 260;
    return QSize(260, heightForWidth(width));
}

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
    if (t) {
        // A little larger while targeted, about the centre.
        painter.translate(bounds.center());
        // Stays in force for everything painted below, while the widget's geometry and its layout
        // height are unaffected.
        painter.scale(1.015, 1.015);
        painter.translate(-bounds.center());
    }
    const double stroke = t ? 1.25 : 0.9;
    // A pen straddles its path, so the path is drawn in by half the stroke: 0.625 for the targeted
    // width of 1.25.
    const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), 19);
    painter.fillPath(shape, RailPainting::withOpacity(tint, t ? 0.18 : 0.065));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(tint, t ? 0.48 : 0.2), stroke));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Mirrored by hand for right-to-left layouts: at a width of 260 the disc starts at 17, or at
    // 260 - 17 - 38 = 205 when mirrored.
    const QRectF circle(rtl ? width() - inset - circleSide : inset, (height() - circleSide) / 2, circleSide, circleSide);
    QPainterPath disc;
    disc.addEllipse(circle);
    painter.fillPath(disc, RailPainting::withOpacity(tint, t ? 0.2 : 0.1));
    RailPainting::drawSymbol(painter, t ? QStringLiteral("tray.and.arrow.down.fill") : QStringLiteral("plus.circle"),
                             circle, 21, tint);

    const double room = textWidth(width());
    // At a width of 260 the text runs from 69 to 243, or from 17 to 191 when mirrored, which
    // leaves the gap of 14 before the disc.
    const double left = rtl ? inset : inset + circleSide + circleGap;
    // Only the number of lines is used, to size the title's box; the drawing call below gets the
    // whole title.
    const QStringList lines = titleLines(width());
    const double titleHeight = QFontMetricsF(titleFont()).height() * double(lines.size());
    // Taken from the hint's full-size font, not the fitted one, so a shrunken hint leaves the
    // block as tall as heightForWidth counted it.
    const double subtitleHeight = QFontMetricsF(subtitleFont()).height();
    const double top = (height() - titleHeight - textSpacing - subtitleHeight) / 2;
    RailPainting::drawText(painter, QRectF(left, top, room, titleHeight), title(), titleFont(),
                           t ? TovikStyle::text().resolved(scheme) : TovikStyle::secondaryText().resolved(scheme), 0,
                           Qt::AlignLeading | Qt::AlignTop);
    // Short of room, the hint shrinks before it is cut.
    const QFont hintFont = KitText::fitted(subtitle(), subtitleFont(), room, subtitleScale);
    painter.setFont(hintFont);
    // The hint's colour is judged against the panel as it really looks, the tint laid over the
    // card's ground. The two opacities must match those of the panel's fill above, or the contrast
    // is worked out for a background that is not there.
    painter.setPen(KitPalette::readable(RailPainting::withOpacity(TovikStyle::secondaryText().resolved(scheme), 0.82),
                                        ColorContrast::over(RailPainting::withOpacity(tint, t ? 0.18 : 0.065),
                                                            KitPalette::ground(this))));
    RailPainting::drawLine(painter, QRectF(left, top + titleHeight + textSpacing, room, subtitleHeight),
                           QFontMetricsF(hintFont).elidedText(subtitle(), Qt::ElideRight, room),
                           Qt::AlignVCenter | Qt::AlignLeading);
}
