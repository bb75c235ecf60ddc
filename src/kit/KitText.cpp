#include "KitText.h"

#include "kit/RailPainting.h"
#include "theme/TovikTheme.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr double symbolGap = 5;
// A wrapped text without a limit of lines still never lays out more than
// this: no card or page has room for more.
constexpr qsizetype unlimitedCap = 16 * 1024;

// A prefix of text no longer than count characters, never splitting a
// surrogate pair.
QString prefix(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

QFont scaled(QFont font, double scale, double minimumScale)
{
    if (font.pixelSize() > 0) {
        // Whole pixels, never under the minimum share of the size.
        const int size = font.pixelSize();
        const int least = int(std::ceil(size * minimumScale - 1e-6));
        font.setPixelSize(std::max({1, least, int(std::floor(size * scale))}));
    } else {
        font.setPointSizeF(font.pointSizeF() * std::max(scale, minimumScale));
    }
    return font;
}

} // namespace

KitText::KitText(const QFont &font, KitColor color, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(std::move(color))
    , m_maxLines(maxLines)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (maxLines != 1)
        m_alignment = Qt::AlignLeading | Qt::AlignTop;
    applySizePolicy();
}

KitText::KitText(const QString &text, const QFont &font, const TovikAdaptiveColor &color, QWidget *parent)
    : KitText(font, KitPalette::adaptive(color), 1, parent)
{
    setText(text);
}

KitText::KitText(const QString &text, int pixelSize, QFont::Weight weight, TovikStyle::PaletteColor role,
                 int maxLines, QWidget *parent)
    : KitText(RailPainting::font(pixelSize, weight), KitColor(), maxLines, parent)
{
    setRole(role);
    setText(text);
}

void KitText::applySizePolicy()
{
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(m_maxLines == 1 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(m_maxLines != 1);
    setSizePolicy(policy);
}

void KitText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The name assistive tools read: the same bounded part the view shows.
    setAccessibleName(prefix(text, 512));
    if (m_maxLines != 1 && width() > 0)
        setMinimumHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

void KitText::setColor(KitColor color)
{
    m_color = std::move(color);
    update();
}

void KitText::setColor(const TovikAdaptiveColor &color)
{
    setColor(KitPalette::adaptive(color));
}

void KitText::setColor(const QColor &color)
{
    setColor(KitPalette::fixed(color));
}

void KitText::setRole(TovikStyle::PaletteColor role)
{
    setColor([role](TovikColorScheme scheme) { return TovikStyle::color(role, TovikThemes::current()).resolved(scheme); });
}

QColor KitText::color(TovikColorScheme scheme) const
{
    return m_color ? m_color(scheme) : QColor();
}

QColor KitText::shownColor() const
{
    // Every text reads on what lies behind it, whatever colour it asks for.
    QColor color = KitPalette::readable(KitPalette::resolve(m_color, this), KitPalette::ground(this));
    color.setAlphaF(float(color.alphaF() * m_opacity));
    return color;
}

void KitText::setTextFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void KitText::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void KitText::setMaxLines(int lines)
{
    m_maxLines = lines;
    applySizePolicy();
    updateGeometry();
    update();
}

void KitText::setMinimumScale(double scale)
{
    m_minimumScale = std::clamp(scale, 0.1, 1.0);
    update();
}

void KitText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void KitText::setCentered(bool centered)
{
    m_alignment = (m_alignment & ~Qt::AlignHorizontal_Mask) | (centered ? Qt::AlignHCenter : Qt::AlignLeading);
    update();
}

void KitText::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

double KitText::symbolWidth() const
{
    // The symbol a little larger than the letters, and a gap.
    return m_symbol.isEmpty() ? 0 : QFontInfo(m_font).pixelSize() + 2 + symbolGap;
}

double KitText::lineHeight() const
{
    return std::ceil(RailPainting::lineHeight(m_text, m_font));
}

QString KitText::shownPart(double width) const
{
    // No glyph that shows is narrower than half a pixel, so a line never
    // holds more characters than this; the rest is known to be cut.
    const qsizetype perLine = qsizetype(std::max(0.0, width) * 2) + 64;
    const qsizetype cap = m_maxLines > 0 ? perLine * m_maxLines : unlimitedCap;
    return prefix(m_text, cap);
}

Qt::LayoutDirection KitText::textDirection() const
{
    const QString head = prefix(m_text, 1024);
    for (const QChar c : head) {
        switch (c.direction()) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        default: break;
        }
    }
    return layoutDirection();
}

QFont KitText::fitted(const QString &text, const QFont &font, double width, double minimumScale)
{
    if (minimumScale >= 1 || text.isEmpty() || width <= 0)
        return font;
    const double natural = QFontMetricsF(font).horizontalAdvance(oneLine(prefix(text, qsizetype(width * 2) + 64)));
    if (natural <= width || natural <= 0)
        return font;
    return scaled(font, width / natural, minimumScale);
}

QFont KitText::fittedFont(double width) const
{
    if (m_maxLines != 1)
        return m_font;
    return fitted(m_text, m_font, width, m_minimumScale);
}

QStringList KitText::lines(double width) const
{
    QStringList result;
    if (m_text.isEmpty())
        return result;
    const QFont font = fittedFont(width);
    const QFontMetricsF metrics(font);
    const QString text = shownPart(width);
    if (m_maxLines == 1) {
        const QString line = oneLine(text);
        result.append(metrics.horizontalAdvance(line) <= width ? line : metrics.elidedText(line, Qt::ElideRight, width));
        return result;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(textDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (m_maxLines > 0 && result.size() == m_maxLines - 1) {
            // The last allowed line takes the rest, cut with an ellipsis.
            const QString rest = RailPainting::joinedLine(text.mid(line.textStart()));
            result.append(metrics.horizontalAdvance(rest) <= width ? rest
                                                                   : metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        result.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (result.size() > 1 && result.last().isEmpty())
        result.removeLast();
    return result;
}

QStringList KitText::lines() const
{
    return lines(contentsRect().width() - symbolWidth());
}

bool KitText::isElided() const
{
    const QStringList shown = lines();
    return !shown.isEmpty() && shown.last().endsWith(QChar(0x2026)) && !m_text.endsWith(QChar(0x2026));
}

int KitText::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    if (m_text.isEmpty())
        return m_maxLines == 1 ? int(lineHeight()) + margins.top() + margins.bottom() : 0;
    const double room = width - margins.left() - margins.right() - symbolWidth();
    const qsizetype count = std::max<qsizetype>(1, lines(room).size());
    return int(std::ceil(RailPainting::lineHeight(m_text, m_font) * double(count))) + margins.top() + margins.bottom();
}

QSize KitText::sizeHint() const
{
    // Past a screen's width the exact advance no longer matters.
    const QMargins margins = contentsMargins();
    const double natural = QFontMetricsF(m_font).horizontalAdvance(oneLine(prefix(m_text, 512)));
    const int width = int(std::ceil(natural + symbolWidth())) + 1 + margins.left() + margins.right();
    if (m_maxLines == 1)
        return QSize(width, int(lineHeight()) + margins.top() + margins.bottom());
    const int lineWidth = std::max(this->width(), 200);
    return QSize(std::min(width, lineWidth), heightForWidth(lineWidth));
}

QSize KitText::minimumSizeHint() const
{
    // A text that must not be cut keeps its whole width.
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
        return sizeHint();
    const QMargins margins = contentsMargins();
    const int vertical = margins.top() + margins.bottom();
    if (m_maxLines == 1)
        return QSize(0, int(lineHeight()) + vertical);
    return QSize(0, m_text.isEmpty() ? 0 : int(lineHeight()) + vertical);
}

void KitText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Wrapped text asks for the lines it needs at the width it got.
    if (m_maxLines != 1) {
        const int needed = heightForWidth(width());
        if (minimumHeight() != needed)
            setMinimumHeight(needed);
    }
}

void KitText::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}

void KitText::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = shownColor();
    const QRect inside = contentsRect();
    const double room = inside.width() - symbolWidth();
    const QFont font = fittedFont(room);
    const QFontMetricsF metrics(font);
    const QStringList shown = lines(room);
    const auto [above, below] = RailPainting::lineReach(m_text, font);
    const double step = above + below;
    const double total = step * double(shown.size());
    double y = inside.top();
    const Qt::Alignment vertical = m_alignment & Qt::AlignVertical_Mask;
    if (m_maxLines == 1 || vertical & Qt::AlignVCenter)
        y = inside.top() + (inside.height() - total) / 2;
    if (vertical & Qt::AlignBottom)
        y = inside.bottom() + 1 - total;
    if (m_maxLines != 1 && (vertical & Qt::AlignTop || vertical == 0))
        y = inside.top();
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), m_alignment & Qt::AlignHorizontal_Mask) & Qt::AlignHorizontal_Mask;
    const bool rtl = layoutDirection() == Qt::RightToLeft;

painter.setFont(font);
    painter.setPen(color);

    const double symbolSide = m_symbol.isEmpty() ? 0 : QFontInfo(m_font).pixelSize() + 2;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const QString &line = shown.at(index);
        if (y >= inside.bottom() + 1)
            break;
        const double textWidth = std::min(room, metrics.horizontalAdvance(line));
        const double group = textWidth + symbolWidth();
        double start = inside.left();
        if (horizontal & Qt::AlignRight)
            start = inside.right() + 1 - group;
        else if (horizontal & Qt::AlignHCenter)
            start = inside.left() + (inside.width() - group) / 2;
        double textX = start + (rtl ? 0 : symbolWidth());
        if (index == 0 && !m_symbol.isEmpty()) {
            const double symbolX = rtl ? start + group - symbolSide : start;
            painter.save();
            RailPainting::drawSymbol(painter, m_symbol, QRectF(symbolX, y + (step - symbolSide) / 2, symbolSide, symbolSide),
                                     QFontInfo(m_font).pixelSize(), color);
            painter.restore();
        }
        // The baseline sits where the marks above the letters have room.
        // Each line reads in the text's own direction, so a cut one ends in
        // an ellipsis where the text reads to, whatever the window's.
        RailPainting::drawLineOnBaseline(painter, QRectF(textX, y, textWidth + 1, step), y + above, line,
                                         Qt::AlignLeft | Qt::AlignAbsolute, textDirection());
        y += step;
    }
}
