/*
 * Paints a one-pixel-high line that stretches with its row but leaves an inset free on the leading
 * side.
 */
#include "SettingsDivider.h"
#include "kit/KitPalette.h"

#include "SettingsStyle.h"
#include "theme/TovikStyle.h"

#include <QPainter>

SettingsDivider::SettingsDivider(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect line = rect();
    // The inset follows the reading direction: at width 300 the line covers x 40 to 299, or 0 to
    // 259 when mirrored.
    if (layoutDirection() == Qt::RightToLeft)
        line.setRight(line.right() - leadingInset);
    else
        line.setLeft(line.left() + leadingInset);
    painter.fillRect(line, KitPalette::resolved(TovikStyle::line(), this, 0.72));
}
