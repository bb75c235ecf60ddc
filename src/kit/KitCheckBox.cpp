#include "KitCheckBox.h"

#include "KitPalette.h"

#include "kit/RailPainting.h"
#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QPainter>

KitCheckBox::KitCheckBox(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void KitCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QPainterPath shape = RailPainting::roundedRect(box, 4);
    if (isChecked()) {
        const QColor accent = TovikThemes::accent();
        painter.fillPath(shape, accent);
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
    // The muted text colour is the faintest of the look that still shows a
    // shape at 3:1 on the settings' grounds.
    painter.fillPath(shape, TovikStyle::innerShade().resolved(scheme));
    painter.strokePath(shape, QPen(TovikStyle::mutedText().resolved(scheme), 1.2));
}
