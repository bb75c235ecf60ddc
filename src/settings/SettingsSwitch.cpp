/*
 * Paints a pill-shaped toggle on top of QAbstractButton, which keeps the checked state and handles
 * clicks; setTint() and the button's own state changes lead back to paintEvent().
 */
#include "SettingsSwitch.h"

#include "SettingsStyle.h"
#include "theme/TovikStyle.h"

#include <QPainter>

SettingsSwitch::SettingsSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void SettingsSwitch::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

void SettingsSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    // At 40 by 22 the track is 38 by 18 and the knob 14 wide, so it sits at x = 3 or x = 23.
    const QRectF track = QRectF(rect()).adjusted(1, 2, -1, -2);
    const QColor on = m_tint.isValid() ? m_tint : TovikThemes::accent();
    const QColor off = SettingsStyle::resolved(TovikStyle::hairline(), this, 0.55);
    SettingsStyle::paintRoundedShape(painter, track, track.height() / 2, isChecked() ? on : off);
    const double knob = track.height() - 4;
    // Right-to-left layouts mirror the switch: on puts the knob at the left.
    const bool atEnd = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const double x = atEnd ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
