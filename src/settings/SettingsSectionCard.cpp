/*
 * Draws a glass panel behind a vertical stack that callers fill through rows(). The constructor
 * takes padding and spacing from the wide flag, and paintEvent takes the corner radius from the
 * same flag.
 */
#include "SettingsSectionCard.h"
#include "kit/KitPalette.h"

#include "SettingsStyle.h"
#include "theme/LiquidGlassSurface.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SettingsSectionCard::SettingsSectionCard(bool wide, QWidget *parent)
    : QWidget(parent), m_wide(wide), m_rows(new QVBoxLayout(this))
{
    if (wide) {
        m_rows->setContentsMargins(28, 26, 28, 26);
        m_rows->setSpacing(22);
    } else {
        m_rows->setContentsMargins(14, 14, 14, 14);
        m_rows->setSpacing(12);
    }
}

void SettingsSectionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The card profile casts no shadow, so the shape fills the widget.
    QPainterPath shape;
    // The half-pixel inset keeps the outline inside the widget: a 200 x 100 card gets a 199 x 99
    // shape starting at 0.5, 0.5.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius(), cornerRadius());
    LiquidGlassSurface(shape, TovikGlassProfile::card(), KitPalette::scheme(this), layoutDirection()).paint(painter);
}
