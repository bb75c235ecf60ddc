#include "KitCheckBox.h"

#include "KitPalette.h"

#include "kit/RailPainting.h"
#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

KitCheckBox::KitCheckBox(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {

constexpr int boxSide = 20;
constexpr double labelGap = 6;

} // namespace

QSize KitCheckBox::sizeHint() const
{
    if (text().isEmpty())
        return QSize(boxSide, boxSide);
    const QFontMetricsF metrics(font());
    return QSize(boxSide + int(std::ceil(labelGap + metrics.horizontalAdvance(text()))),
                 std::max(boxSide, int(std::ceil(metrics.height()))));
}

void KitCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF cell(rtl ? width() - boxSide : 0, (height() - boxSide) / 2.0, boxSide, boxSide);
    const QRectF box = cell.adjusted(2, 2, -2, -2);
    if (!text().isEmpty()) {
        QRectF label = QRectF(rect()).adjusted(boxSide + labelGap, 0, 0, 0);
        if (rtl)
            label.moveLeft(0);
        painter.setFont(font());
        painter.setPen(TovikStyle::text().resolved(scheme));
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, text());
    }
    const QPainterPath shape = RailPainting::roundedRect(box, 4);
    if (isChecked()) {
        const QColor accent = TovikThemes::accent();
        painter.fillPath(shape, accent);
        // A light accent would not show the box on a light ground: a rim of
        // the accent, deepened until it stands out.
        painter.strokePath(RailPainting::roundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3.5),
                           QPen(ColorContrast::outline(accent, KitPalette::ground(this)), 1));
        // The mark takes whichever of black and white stands out more on
        // the accent (a light accent under the default theme).
        const QColor mark = ColorContrast::contrast(Qt::black, accent) > ColorContrast::contrast(Qt::white, accent)
                                ? QColor(0x14, 0x14, 0x16)
                                : QColor(Qt::white);
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.71);
        tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.31);
        painter.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        return;
    }
    // The muted text colour, deepened where the ground asks for it, shows
    // the shape at 3:1; drawn on whole pixels, or the blend across two
    // would halve it.
    painter.fillPath(shape, TovikStyle::innerShade().resolved(scheme));
    const QColor rim = ColorContrast::outline(TovikStyle::mutedText().resolved(scheme), KitPalette::ground(this));
    painter.strokePath(RailPainting::roundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3.5), QPen(rim, 1));
}
