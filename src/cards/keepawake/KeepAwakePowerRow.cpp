/*
 * Draws a raised box with the power source and battery level on one line, the battery estimate
 * below and, in power saver mode, a third line. setPower() is the only way in for data; the text
 * methods and painting read the stored snapshot. sizeHint() and paintEvent() use the same fonts
 * and gaps and have to change together. Frames are mirrored by hand for right-to-left layouts.
 */
#include "cards/keepawake/KeepAwakePowerRow.h"

#include "kit/KitPalette.h"
#include "kit/KitBox.h"
#include "cards/CardFonts.h"
#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "theme/NamedColor.h"
#include "theme/TovikStyle.h"
#include "core/LocaleNumbers.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double padding = KitBox::raisedPadding;
constexpr double lineSpacing = 8;

QFont headFont()
{
    return RailPainting::font(12, QFont::Bold);
}

QFont levelFont()
{
    return RailPainting::font(12, QFont::Black);
}

} // namespace

KeepAwakePowerRow::KeepAwakePowerRow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // With a fixed vertical policy the layout gives the row exactly the height of sizeHint(), so a
    // change in the number of lines must be announced with updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The card passes its snapshot on every refresh, even while the user types, so an equal one is
// dropped without a repaint.
void KeepAwakePowerRow::setPower(const KeepAwakePowerSnapshot &power)
{
    if (power == m_power)
        return;
    // Compared before the old snapshot is overwritten. Only the power saver flag adds or removes a
    // line; other changes need just a repaint.
    const bool linesChanged = power.isLowPowerModeEnabled != m_power.isLowPowerModeEnabled;
    m_power = power;
    if (linesChanged)
        updateGeometry();
    update();
}

QString KeepAwakePowerRow::sourceText() const
{
    return m_power.isConnectedToPower ? L10n::text(QStringLiteral("Plugged in"), QStringLiteral("Plugged in"))
                                      : L10n::text(QStringLiteral("On battery"), QStringLiteral("On battery"));
}

// The test is for whether there is a reading, not for its value, so an empty battery still shows
// as 0%.
QString KeepAwakePowerRow::levelText() const
{
    return m_power.batteryPercent ? LocaleNumbers::count(*m_power.batteryPercent) + u'%'
                                  : L10n::text(QStringLiteral("Battery unavailable"), QStringLiteral("Battery unavailable"));
}

QSize KeepAwakePowerRow::sizeHint() const
{
    const double head = QFontMetricsF(headFont()).height();
    const double caption = QFontMetricsF(CardFonts::caption(QFont::DemiBold)).height();
    double height = padding * 2 + head + lineSpacing + caption;
    // The third line costs one more gap and caption height, matching the step that paintEvent()
    // takes under the same condition.
    if (m_power.isLowPowerModeEnabled)
        height += lineSpacing + caption;
    return QSize(260, int(std::ceil(height)));
}

void KeepAwakePowerRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    KitBox::paintRaised(painter, QRectF(rect()), scheme);

    // The rectangles computed here know nothing of the layout direction, so each is placed for
    // both cases. The leading and trailing alignments of the text turn round by themselves.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    const double headHeight = QFontMetricsF(headFont()).height();
    const QColor sourceColor =
        (m_power.isConnectedToPower ? NamedColor::green() : NamedColor::orange()).resolved(scheme);
    const QString symbol = m_power.isConnectedToPower ? QStringLiteral("powerplug.fill") : QStringLiteral("battery.50");
    const double symbolSide = 15;
    const QRectF symbolFrame(rtl ? inner.right() - symbolSide : inner.left(), inner.top() + (headHeight - symbolSide) / 2,
                             symbolSide, symbolSide);
    RailPainting::drawSymbol(painter, symbol, symbolFrame, 12, sourceColor);
    const double level = QFontMetricsF(levelFont()).horizontalAdvance(levelText());
    // The level is measured first and the source name gets what remains. With an inner width of
    // 232 and a level 40 wide, that is 232 - 15 - 5 - 40 - 9 = 163. It starts 20 from the left
    // edge, or 49 in a right-to-left layout, where it ends 20 short of the right edge to clear the
    // symbol.
    const QRectF sourceFrame(rtl ? inner.left() + level + 9 : inner.left() + symbolSide + 5, inner.top(),
                             inner.width() - symbolSide - 5 - level - 9, headHeight);
    painter.setFont(headFont());
    painter.setPen(KitPalette::readable(sourceColor, KitPalette::ground(this)));
    painter.drawText(sourceFrame, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, sourceText());
    painter.setFont(levelFont());
    painter.setPen(TovikStyle::text().resolved(scheme));
    // Drawn across the whole inner width but aligned to the trailing edge, which puts it in the
    // room the source name left free.
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), headHeight),
                     Qt::AlignVCenter | Qt::AlignTrailing | Qt::TextSingleLine, levelText());

    const QFont caption = CardFonts::caption(QFont::DemiBold);
    const double captionHeight = QFontMetricsF(caption).height();
    double y = inner.top() + headHeight + lineSpacing;
    painter.setFont(caption);
    painter.setPen(TovikStyle::secondaryText().resolved(scheme));
    painter.drawText(QRectF(inner.left(), y, inner.width(), captionHeight),
                     Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, m_power.estimatedBatteryText());
    if (m_power.isLowPowerModeEnabled) {
        y += captionHeight + lineSpacing;
        const QColor yellow = NamedColor::yellow().resolved(scheme);
        // Centred on the caption line. If the line is lower than the symbol's 15, the offset turns
        // negative and the leaf sticks out equally above and below.
        const QRectF leaf(rtl ? inner.right() - symbolSide : inner.left(), y + (captionHeight - symbolSide) / 2,
                          symbolSide, symbolSide);
        RailPainting::drawSymbol(painter, QStringLiteral("leaf.fill"), leaf, 11, yellow);
        painter.setFont(CardFonts::caption(QFont::Bold));
        painter.setPen(yellow);
        // The text gives up 20, the leaf's side plus a gap of 5, in both directions. Right to
        // left, the leaf sits at the right edge, so the text can start at the left one.
        painter.drawText(QRectF(rtl ? inner.left() : inner.left() + symbolSide + 5, y, inner.width() - symbolSide - 5,
                                captionHeight),
                         Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                         L10n::text(QStringLiteral("Power saver is on"), QStringLiteral("Power saver is on")));
    }
}
