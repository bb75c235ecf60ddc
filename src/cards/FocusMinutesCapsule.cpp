/*
 * Paints a button as a small rounded capsule with its text centred in a tint the owner sets. A
 * disabled button ignores the tint and shows muted text instead.
 */
#include "FocusMinutesCapsule.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

FocusMinutesCapsule::FocusMinutesCapsule(QWidget *parent) : QAbstractButton(parent)
{
    // The size is taken once, at construction, so a longer text set later does not widen the
    // capsule.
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
    // Half of the 0.8 outline falls outside its path, so the shape is pulled in by 0.4 to keep the
    // stroke inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
    const QPainterPath shape = RailPainting::capsule(bounds);
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.46));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.3), 0.8));
    painter.setFont(RailPainting::font(13, QFont::Bold));
    painter.setPen(isEnabled() ? m_tint : RailPainting::withOpacity(TovikStyle::mutedText().resolved(scheme), 0.56));
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}
