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
    const bool enabled = isEnabled();
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath shape = RailPainting::capsule(track);
    const QColor on = m_tint ? m_tint(scheme) : TovikThemes::accent();
    const QColor off = scheme == TovikColorScheme::dark ? QColor(255, 255, 255, 56) : QColor(0, 0, 0, 48);
    const QColor ground = KitPalette::ground(this);
    // A switch that cannot be used says so by its faded fill and knob; its
    // shape keeps the rim at full strength, so it still reads as a switch.
    painter.setOpacity(enabled ? 1.0 : 0.45);
    painter.fillPath(shape, isChecked() ? on : off);
    painter.setOpacity(1.0);
    // Neither the faint off track nor a light tint would show the switch on
    // its ground: a rim (the muted text colour, or the tint, deepened until
    // it stands out from the ground) gives the shape 3:1 in both looks. It
    // is wide enough to cover whole pixels round the ends too, or the blend
    // with the ground would halve it.
    const QColor rim = ColorContrast::outline(isChecked() && enabled ? on : TovikStyle::mutedText().resolved(scheme),
                                              ground);
    painter.strokePath(RailPainting::capsule(track.adjusted(0.75, 0.75, -0.75, -0.75)), QPen(rim, 1.5));
    const double knob = track.height() - 4;
    const bool trailing = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const double x = trailing ? track.right() - 2 - knob : track.left() + 2;
    const QRectF disc(x, track.top() + 2, knob, knob);
    if (isChecked() && enabled) {
        painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(disc);
        return;
    }
    // White on the pale off track of the light look would not show: the
    // knob takes a rim of its own, deepened against the track.
    const QColor trackShown = ColorContrast::over(RailPainting::withOpacity(off, enabled ? 1.0 : 0.45), ground);
    painter.setPen(QPen(ColorContrast::outline(TovikStyle::mutedText().resolved(scheme), trackShown), 1.5));
    painter.setBrush(enabled ? QColor(Qt::white) : ColorContrast::over(RailPainting::withOpacity(Qt::white, 0.45), trackShown));
    painter.drawEllipse(disc.adjusted(0.75, 0.75, -0.75, -0.75));
}
