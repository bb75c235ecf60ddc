#include "cards/focus/FocusMinutesCapsule.h"

#include "kit/KitPalette.h"
#include "theme/ColorContrast.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

FocusMinutesCapsule::FocusMinutesCapsule(QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void FocusMinutesCapsule::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

void FocusMinutesCapsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QRectF bounds = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
    const QPainterPath shape = RailPainting::capsule(bounds);
    const QColor fill = RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.46);
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.3), 0.8));
    painter.setFont(RailPainting::font(13, QFont::Bold));
    // The tint as far deepened as it must be to read on the capsule.
    const QColor ground = ColorContrast::over(fill, KitPalette::ground(this));
    painter.setPen(isEnabled() ? ColorContrast::readable(m_tint, ground)
                               : RailPainting::withOpacity(TovikStyle::mutedText().resolved(scheme), 0.56));
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}
