/*
 * Paints a checkable button as a switch: the checked state picks the track's fill and, together
 * with the layout direction, the knob's side.
 */
#include "ToggleSwitch.h"

#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(CardColor tint, QWidget *parent)
    : QAbstractButton(parent)
    , m_tint(std::move(tint))
{
    setCheckable(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // The painted shapes derive from rect(), so a fixed size keeps their proportions.
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath shape = RailPainting::capsule(track);
    painter.fillPath(shape, isChecked() ? m_tint(scheme) : TovikStyle::line().resolved(scheme));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.4), 0.8));
    const double knob = track.height() - 4;
    // Being checked and right-to-left layout each swap the side, so both together put the knob
    // back on the left.
    const bool trailing = isChecked() != (layoutDirection() == Qt::RightToLeft);
    // At 38 by 22 the track spans 1 to 37 and the knob is 16 wide: x is 19 on the right, 3 on the
    // left.
    const double x = trailing ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
