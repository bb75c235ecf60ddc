#include "KitSwitch.h"

#include "kit/RailPainting.h"
#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QPainter>

KitSwitch::KitSwitch(KitColor tint, QWidget *parent)
    : QAbstractButton(parent)
    , m_tint(std::move(tint))
{
    setCheckable(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void KitSwitch::setTint(const QColor &tint)
{
    m_tint = tint.isValid() ? KitPalette::fixed(tint) : KitColor();
    update();
}

void KitSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath shape = RailPainting::capsule(track);
    const QColor on = m_tint ? m_tint(scheme) : TovikThemes::accent();
    const QColor off = scheme == TovikColorScheme::dark ? QColor(255, 255, 255, 56) : QColor(0, 0, 0, 48);
    painter.fillPath(shape, isChecked() ? on : off);
    // Neither the faint off track nor a light tint would show the switch on
    // its ground: a rim (the muted text colour, or the tint, deepened until
    // it stands out from the ground) gives the shape 3:1 in both looks. It
    // is wide enough to cover whole pixels round the ends too, or the blend
    // with the ground would halve it.
    const QColor ground = KitPalette::ground(this);
    const QColor rim = ColorContrast::outline(isChecked() ? on : TovikStyle::mutedText().resolved(scheme), ground);
    painter.strokePath(RailPainting::capsule(track.adjusted(0.75, 0.75, -0.75, -0.75)), QPen(rim, 1.5));
    const double knob = track.height() - 4;
    const bool trailing = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const double x = trailing ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
