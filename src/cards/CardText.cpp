/*
 * Measures and paints a text wrapped to a limited number of lines. Measuring and painting both go
 * through RailPainting with the same font and line limit, so the height the layout reserves
 * matches what is drawn. The colour is a function called at paint time with the current scheme.
 */
#include "CardText.h"

#include "rail/RailPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

CardText::CardText(const QFont &font, Colour colour, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_colour(std::move(colour))
    , m_maxLines(maxLines)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

CardText::Colour CardText::role(TovikAdaptiveColor (*paletteColour)(), double opacity)
{
    // Only the palette function's pointer and the opacity are captured; the colour itself is
    // looked up afresh at each paint.
    return [paletteColour, opacity](TovikColorScheme scheme) {
        return RailPainting::withOpacity(paletteColour().resolved(scheme), opacity);
    };
}

QFont CardText::fitted(const QString &text, QFont font, double width, double minimumScale)
{
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0)
        return font;
    // A text 200 wide in a width of 150 gives 0.75, so a 20 pixel font becomes 15. With a
    // minimumScale of 0.8 it stops at 16 and the text is still too wide. The font must be sized in
    // pixels, as pixelSize() is -1 for one sized in points.
    const double scale = std::max(minimumScale, width / natural);
    font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
    return font;
}

void CardText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void CardText::setColour(Colour colour)
{
    m_colour = std::move(colour);
    update();
}

QStringList CardText::lines() const
{
    return RailPainting::textLines(width(), m_text, m_font, m_maxLines);
}

int CardText::heightForWidth(int width) const
{
    // An empty text keeps the height of one line, so the card does not jump when text arrives.
    if (m_text.isEmpty())
        return int(std::ceil(QFontMetricsF(m_font).height()));
    return int(std::ceil(RailPainting::textHeight(width, m_text, m_font, m_maxLines)));
}

QSize CardText::sizeHint() const
{
    const double natural = QFontMetricsF(m_font).horizontalAdvance(m_text);
    // The spare pixel keeps rounding from wrapping or cutting a text that just fits.
    const int width = int(std::ceil(natural)) + 1;
    return QSize(width, heightForWidth(width));
}

QSize CardText::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(m_font).height())));
}

void CardText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The side is already chosen from the layout direction; AlignAbsolute keeps it from being
    // mirrored a second time.
    const Qt::Alignment leading = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    RailPainting::drawText(painter, QRectF(rect()), m_text, m_font, m_colour(RailPainting::colorScheme(this)),
                           m_maxLines, leading | Qt::AlignTop);
}
