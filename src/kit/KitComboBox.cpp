/*
 * Replaces the stock drop-down's painting and size hints with those of the kit's fields, while
 * QComboBox keeps the items, the selection and the list. Ground, padding and chevron measures come
 * from KitField, so the hints and paintEvent() add up the same parts.
 */
#include "KitComboBox.h"

#include "KitField.h"
#include "KitPalette.h"
#include "KitScrollBar.h"
#include "KitWheel.h"
#include "RailPainting.h"
#include "theme/TovikStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

using KitField::chevronGap;
using KitField::chevronSide;
constexpr int fieldHeight = 30;

} // namespace

KitComboBox::KitComboBox(QWidget *parent) : QComboBox(parent)
{
    setFont(KitField::font());
    setCursor(Qt::PointingHandCursor);
    // The stock drop-down takes the focus from the wheel, and with it every
    // turn that passes over it: chosen by a click or Tab only (KitWheel).
    setFocusPolicy(Qt::StrongFocus);
    KitField::syncColours(this);
    KitScrollBar::install(view());
}

QSize KitComboBox::sizeHint() const
{
    const QMarginsF padding = KitField::padding();
    const QFontMetricsF metrics(font());
    double widest = 0;
    // All items are measured, not just the current one, so the width holds still when the
    // selection changes. An empty list leaves the padding and the chevron.
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(index)));
    const double width = padding.left() + widest + chevronGap + chevronSide + padding.right();
    return QSize(int(std::ceil(width)), fieldHeight);
}

QSize KitComboBox::minimumSizeHint() const
{
    const QMarginsF padding = KitField::padding();
    // The extra 24 keeps a little room for text; paintEvent() elides whatever doesn't fit.
    return QSize(int(std::ceil(padding.left() + chevronGap + chevronSide + padding.right() + 24)), fieldHeight);
}

void KitComboBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // A new parent may lie in another look, so the colours are taken afresh then too.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        KitField::syncColours(this);
}

void KitComboBox::wheelEvent(QWheelEvent *event)
{
    // When the turn is left to the page, the base class never sees it and the selection stays.
    if (!KitWheel::leaveToPage(this, event))
        QComboBox::wheelEvent(event);
}

void KitComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    const QRectF bounds = rect();
    // An open list counts as focus, so the field keeps its focused look while the list is up.
    KitField::paintGround(painter, bounds, scheme, hasFocus() || view()->isVisible(), isEnabled());

    const QMarginsF padding = KitField::padding();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double textWidth = bounds.width() - padding.left() - padding.right() - chevronGap - chevronSide;
    QRectF textBox(padding.left(), 0, std::max(0.0, textWidth), bounds.height());
    QRectF chevronBox(bounds.width() - padding.right() - chevronSide, 0, chevronSide, bounds.height());
    // The paddings change sides with the direction: the left one always borders the text, the
    // right one the chevron.
    if (rtl) {
        textBox.moveRight(bounds.width() - padding.left());
        chevronBox.moveLeft(padding.right());
    }
    // Set after the ground is painted, so it fades only the text and the chevron; paintGround() is
    // told of the disabled state itself.
    if (!isEnabled())
        painter.setOpacity(0.55);
    const QColor ink = TovikStyle::text().resolved(scheme);
    RailPainting::drawText(painter, textBox, QFontMetricsF(font()).elidedText(currentText(), Qt::ElideRight, textWidth),
                           font(), ink, 1,
                           (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"), chevronBox, 10,
                             TovikStyle::secondaryText().resolved(scheme));
}
