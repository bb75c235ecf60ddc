/*
 * Paints a text that either stays on one line, shrinking and then eliding, or wraps to a limited
 * number of lines, with an optional symbol in front. heightForWidth() and paintEvent() both take
 * symbolWidth() off the width before calling lines(), so the text breaks in the same places when
 * measured and when drawn. Wrapped text also turns the height it needs into the widget's minimum
 * height, in setText() and resizeEvent(), since that height is known only once there is a width.
 */
#include "FittedCardText.h"

#include "CardText.h"

#include "rail/RailPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

FittedCardText::FittedCardText(const QString &text, const QFont &font, const TovikAdaptiveColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_color(color)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FittedCardText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A new text may need more or fewer lines at an unchanged width, where no resize would come to
    // correct the minimum height. Before the first layout there may be no width to measure with.
    if (m_maxLines != 1 && width() > 0)
        setMinimumHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

void FittedCardText::setColor(const TovikAdaptiveColor &color)
{
    m_color = color;
    update();
}

void FittedCardText::setTextFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void FittedCardText::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void FittedCardText::setMaxLines(int lines)
{
    m_maxLines = lines;
    // Starting from the current policy keeps the horizontal setting a caller may have made.
    // Wrapped text may grow beyond its hint, while a single line keeps its height.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(lines != 1);
    policy.setVerticalPolicy(lines != 1 ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    setSizePolicy(policy);
    updateGeometry();
}

// No new layout is needed, as the size hint measures the text in its full size, before any
// shrinking.
void FittedCardText::setMinimumScaleFactor(double factor)
{
    m_minimumScale = factor;
    update();
}

void FittedCardText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void FittedCardText::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

double FittedCardText::symbolWidth() const
{
    // The symbol a little larger than the letters, and a gap.
    return m_symbol.isEmpty() ? 0 : m_font.pixelSize() + 2 + 5;
}

QFont FittedCardText::fittedFont(double width) const
{
    // Shrinking is for one-line text with a scale below 1; wrapped text keeps its font and uses
    // more lines instead.
    if (m_maxLines != 1 || m_minimumScale >= 1 || width <= 0)
        return m_font;
    return CardText::fitted(m_text, m_font, width, m_minimumScale);
}

QStringList FittedCardText::lines(double width) const
{
    const QFont font = fittedFont(width);
    if (m_maxLines == 1)
        return {QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, width)};
    return RailPainting::textLines(width, m_text, font, m_maxLines);
}

int FittedCardText::heightForWidth(int width) const
{
    const QFontMetricsF metrics(m_font);
    // An empty text still counts as one line. The type is spelled out because size() returns
    // qsizetype and std::max needs both arguments alike.
    const int count = std::max<qsizetype>(1, lines(width - symbolWidth()).size());
    return int(std::ceil(metrics.height() * count));
}

QSize FittedCardText::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + symbolWidth())) + 1, int(std::ceil(metrics.height())));
}

QSize FittedCardText::minimumSizeHint() const
{
    // The zero width lets a layout squeeze the text, which is what sets off shrinking and eliding.
    // Wrapped text reports no height here because resizeEvent() sets a minimum height instead.
    return QSize(0, m_maxLines == 1 ? sizeHint().height() : 0);
}

void FittedCardText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Wrapped text asks for the lines it needs at the width it got.
    if (m_maxLines != 1) {
        const int needed = heightForWidth(width());
        // Setting the minimum height can bring on another resize; at the same width the value then
        // matches and the chain ends.
        if (minimumHeight() != needed)
            setMinimumHeight(needed);
    }
}

void FittedCardText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(m_opacity);
    const QColor color = m_color.resolved(RailPainting::colorScheme(this));
    const double room = width() - symbolWidth();
    const QFont font = fittedFont(room);
    painter.setFont(font);
    painter.setPen(color);
    // lines() works out the fitted font again from the same width, so it elides with the very font
    // set on the painter.
    const QStringList shown = lines(room);
    const double lineHeight = QFontMetricsF(font).height();
    const double total = lineHeight * shown.size();
    double y = 0;
    if (m_alignment & Qt::AlignVCenter)
        y = (height() - total) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - total;
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double left = 0;
    if (!m_symbol.isEmpty()) {
        // The symbol leads the first line, with the text right after it.
        const double side = m_font.pixelSize() + 2;
        const double textWidth = shown.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(shown.first());
        double start = rtl ? width() - side : 0;
        // Symbol, gap and first line are centred as one group. In a width of 100 with a text of 40
        // and a 12 pixel font, the symbol starts at (100 - 40 - 5 - 14) / 2 = 20.5. Right to left
        // it starts at 65.5, after the text.
        if (horizontal & Qt::AlignHCenter)
            start = rtl ? (width() + textWidth + 5 + side) / 2 - side : (width() - textWidth - 5 - side) / 2;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        RailPainting::drawSymbol(painter, m_symbol, QRectF(start, y + (lineHeight - side) / 2, side, side),
                                 m_font.pixelSize(), color);
        painter.restore();
        // Right to left, the text area stays at 0 and its reduced width already leaves the
        // symbol's place free on the right.
        if (!rtl)
            left = symbolWidth();
    }
    for (const QString &line : shown) {
        QRectF frame(left, y, room, lineHeight);
        Qt::Alignment align = horizontal;
        if (!m_symbol.isEmpty() && (horizontal & Qt::AlignHCenter)) {
            const double textWidth = QFontMetricsF(font).horizontalAdvance(line);
            // Continues the example above: the text starts at (100 - 40 + 19) / 2 = 39.5, just
            // after the symbol and its gap. Each further line is centred by its own width with the
            // same shift, and the extra 1 guards against rounding.
            frame = QRectF(rtl ? (width() - textWidth - symbolWidth()) / 2 : (width() - textWidth + symbolWidth()) / 2,
                           y, textWidth + 1, lineHeight);
            align = Qt::AlignLeading;
        }
        painter.drawText(frame, int(align | Qt::AlignVCenter | Qt::TextSingleLine), line);
        y += lineHeight;
    }
}
