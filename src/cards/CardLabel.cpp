/*
 * Draws a text in one line or up to a set number of lines, and tells layouts how much room it
 * needs. Text and font changes renew both geometry and pixels; colour, scale and centring only
 * repaint, since the size hints don't depend on them. Measuring uses the full font, while lines()
 * and paintEvent() go through fittedFont(), which may shrink a single line to the width it was
 * given.
 */
#include "CardLabel.h"

#include "rail/RailPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

CardLabel::CardLabel(const QFont &font, CardColor color, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(std::move(color))
    , m_maxLines(maxLines)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, maxLines == 1 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    // Wrapped text grows taller as it gets narrower, so layouts must ask heightForWidth(); a
    // single line keeps one height.
    policy.setHeightForWidth(maxLines != 1);
    setSizePolicy(policy);
}

void CardLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void CardLabel::setColor(CardColor color)
{
    m_color = std::move(color);
    update();
}

// Hides QWidget's own setFont(): measuring and painting use m_font, so the widget's inherited font
// has no effect on the text.
void CardLabel::setFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void CardLabel::setMinimumScale(double scale)
{
    m_minimumScale = std::clamp(scale, 0.1, 1.0);
    update();
}

void CardLabel::setCentered(bool centered)
{
    m_centered = centered;
    update();
}

QFont CardLabel::fittedFont(double width) const
{
    if (m_maxLines != 1 || m_minimumScale >= 1 || m_text.isEmpty())
        return m_font;
    const double advance = QFontMetricsF(m_font).horizontalAdvance(m_text);
    if (advance <= width || advance <= 0)
        return m_font;
    // Shrinks just enough to fit, but not below the minimum. With a text 200 wide and a minimum of
    // 0.78, a width of 180 gives 0.9 and a width of 100 gives 0.78, which is still too wide.
    const double scale = std::max(m_minimumScale, width / advance);
    QFont font = m_font;
    // A font sized in points reports a pixel size of -1. Pixel sizes are whole, and rounding down
    // keeps the text within the width: 12 at 0.9 becomes 10.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

QStringList CardLabel::lines(double width) const
{
    // Uses the same fitted font as paintEvent(), so pass the label's own width to match what is
    // drawn.
    return RailPainting::textLines(width, m_text, fittedFont(width), m_maxLines);
}

int CardLabel::heightForWidth(int width) const
{
    if (m_text.isEmpty())
        return 0;
    return int(std::ceil(RailPainting::textHeight(width, m_text, m_font, m_maxLines)));
}

QSize CardLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    const int width = int(std::ceil(metrics.horizontalAdvance(m_text)));
    if (m_maxLines == 1)
        return QSize(width, int(std::ceil(metrics.height())));
    // Before layout the width says little, so at least 200 is assumed. A text 350 wide in a label
    // 150 wide asks for 200 and the height it wraps to there; one 120 wide asks for just 120.
    const int lineWidth = std::max(this->width(), 200);
    return QSize(std::min(width, lineWidth), heightForWidth(lineWidth));
}

QSize CardLabel::minimumSizeHint() const
{
    // A text that must not be cut keeps its whole width.
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
        return sizeHint();
    // Width 0 lets a layout squeeze the label, while a single line still keeps its height.
    return QSize(0, m_maxLines == 1 ? sizeHint().height() : 0);
}

void CardLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter mirrors the leading alignment in a right-to-left widget.
    const Qt::Alignment horizontal = m_centered ? Qt::AlignHCenter : Qt::AlignLeft;
    const QFont font = fittedFont(width());
    // One line sits in the middle of spare height; wrapped text starts at the top.
    const Qt::Alignment vertical = m_maxLines == 1 ? Qt::AlignVCenter : Qt::AlignTop;
    RailPainting::drawText(painter, QRectF(rect()), m_text, font, m_color(RailPainting::colorScheme(this)),
                           m_maxLines, horizontal | vertical);
}
