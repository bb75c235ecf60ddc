/*
 * Shows a menu button that paints its own label and chevron instead of the style's tool button.
 * The constructor gives it one lasting QMenu, which is emptied and refilled through the builder
 * each time it is about to show, so entries can reflect the state at that moment. The size hints
 * and paintEvent() share labelFont() and the same gaps, and have to change together or the label
 * is cut too early.
 */
#include "cards/CardMenuButton.h"

#include "kit/KitMetrics.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr double chevronSize = 9;
constexpr double chevronFrame = 22;

QFont labelFont()
{
    return RailPainting::font(11, QFont::Bold);
}

} // namespace

CardMenuButton::CardMenuButton(QWidget *parent)
    : QToolButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // InstantPopup opens the menu on press, without the button's own action being triggered.
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    auto *menu = new QMenu(this);
    // The builder is looked up when the menu opens, so setMenuBuilder() may be called long after
    // construction. Without a builder the menu is left empty. Clearing first keeps entries from
    // piling up with each opening.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        if (m_builder)
            m_builder(*menu);
    });
    setMenu(menu);
}

void CardMenuButton::setMenuBuilder(std::function<void(QMenu &)> builder)
{
    m_builder = std::move(builder);
}

void CardMenuButton::setLabel(const QString &text)
{
    if (text == this->text())
        return;
    // The label is part of sizeHint(), so the layout has to be told as well as the painting.
    setText(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

void CardMenuButton::setField(bool field)
{
    m_field = field;
    setSizePolicy(field ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QSize CardMenuButton::sizeHint() const
{
    if (text().isEmpty())
        return QSize(int(chevronFrame), 24);
    const QFontMetricsF metrics(labelFont());
    // The gap of 7 and the chevron follow the text. A field adds 20 in width and 16 in height, the
    // insets of 10 and 8 on either side that paintEvent() takes off again.
    const double width = metrics.horizontalAdvance(text()) + 7 + chevronSize + (m_field ? 20 : 0);
    return QSize(int(std::ceil(width)), int(std::ceil(KitMetrics::lineHeight(labelFont()) + (m_field ? 16 : 0))));
}

QSize CardMenuButton::minimumSizeHint() const
{
    return QSize(int(chevronFrame), sizeHint().height());
}

void CardMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF content = QRectF(rect());
    if (m_field) {
        // Insetting by 0.4, half the 0.8 pen, keeps the whole outline inside the widget.
        const QPainterPath shape = RailPainting::roundedRect(content.adjusted(0.4, 0.4, -0.4, -0.4), 9);
        painter.fillPath(shape, TovikStyle::innerShade().resolved(scheme));
        painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.3), 0.8));
        content = content.adjusted(10, 8, -10, -8);
    }
    const QColor secondary = TovikStyle::secondaryText().resolved(scheme);
    if (text().isEmpty()) {
        RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"), content, 10, secondary);
        return;
    }
    const QFontMetricsF metrics(labelFont());
    // A narrow button gives up text before the chevron: 60 wide without a field leaves 60 - 7 - 9
    // = 44 for the label.
    const double textWidth = std::min(metrics.horizontalAdvance(text()), content.width() - 7 - chevronSize);
    const QRectF textArea(rtl ? content.right() - textWidth : content.left(), content.top(), textWidth,
                          content.height());
    RailPainting::drawText(painter, textArea, text(), labelFont(), TovikStyle::text().resolved(scheme), 1,
                           Qt::AlignLeft | Qt::AlignVCenter);
    // Right to left, the text sits at the right edge and the chevron to its left. Its box is 1.15
    // times the symbol size, and 0.575 is half of that, which centres it vertically.
    const double chevronX = rtl ? textArea.left() - 7 - chevronSize * 1.15 : textArea.right() + 7;
    RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"),
                             QRectF(chevronX, content.center().y() - chevronSize * 0.575, chevronSize * 1.15,
                                    chevronSize * 1.15),
                             chevronSize, secondary);
}
