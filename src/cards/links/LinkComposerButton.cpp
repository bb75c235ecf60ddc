/*
 * Paints a fixed-size button in one of two looks, chosen by a single flag. The flag affects fill,
 * border, symbol and symbol colour, but not what a click does: the owner decides that and must
 * keep the flag in step with its own state.
 */
#include "cards/links/LinkComposerButton.h"

#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

LinkComposerButton::LinkComposerButton(QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void LinkComposerButton::setSaving(bool saving)
{
    // The owner may call this on every keystroke; an unchanged value causes no repaint.
    if (saving == m_saving)
        return;
    m_saving = saving;
    update();
}

void LinkComposerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::links);
    // The inset is half the 0.8 pen width, so the border lies wholly inside the widget and is not
    // clipped.
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 10);
    painter.fillPath(shape, m_saving ? RailPainting::withOpacity(tint, 0.95)
                                     : RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.72));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(m_saving ? tint : TovikStyle::hairline().resolved(scheme),
                                                             0.34),
                                   0.8));
    RailPainting::drawSymbol(painter, m_saving ? QStringLiteral("checkmark") : QStringLiteral("plus"), QRectF(rect()),
                             14, m_saving ? QColor(Qt::white) : TovikStyle::text().resolved(scheme));
}
