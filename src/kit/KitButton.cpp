/*
 * Draws a button in one of two shared styles, or hands the whole painting to a callback. Setters
 * store a value and then ask for a new layout, a repaint or both, according to what the value
 * affects. The size hint and the painting both go through labelSize(), so a styled button given
 * its hint has room for its whole label. While busy, an animation feeds an angle to paintEvent(),
 * which draws a spinner and returns before the label.
 */
#include "KitButton.h"

#include "KitText.h"

#include "KitMetrics.h"
#include "KitPalette.h"

#include "kit/RailPainting.h"
#include "kit/TovikPrimaryButtonStyle.h"
#include "kit/TovikSecondaryButtonStyle.h"
#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr double symbolTextSpacing = 6;
constexpr double spinnerSide = 14;

} // namespace

KitButton::KitButton(Kind kind, const QString &symbol, const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_symbol(symbol)
{
    setText(text);
    setAccessibleName(text);
    setProperty("symbol", symbol);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFont(kind == Kind::primary ? TovikPrimaryButtonStyle::font() : TovikSecondaryButtonStyle::font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

KitButton::KitButton(QSize size, Painter painter, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(Kind::painted)
    , m_painter(std::move(painter))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // Painted buttons are left out of the Tab order, and a click on them leaves the focus where it
    // was.
    setFocusPolicy(Qt::NoFocus);
    setPreferredSize(size);
}

void KitButton::setSymbol(const QString &symbol)
{
    setLabel(symbol, text());
}

void KitButton::setLabel(const QString &symbol, const QString &text)
{
    if (symbol == m_symbol && text == this->text())
        return;
    // The property is a copy that nothing here reads back, so the member and the property have to
    // change together.
    m_symbol = symbol;
    setProperty("symbol", symbol);
    setText(text);
    // A painted button's accessible name stays as its owner set it, since the owner's drawing need
    // not show this text.
    if (m_kind != Kind::painted)
        setAccessibleName(text);
    updateGeometry();
    update();
}

void KitButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // The animation is made on the first busy spell and kept for later ones; as a child of the
    // button it is deleted with it.
    if (busy && !m_spinner) {
        // A visual motion only; nothing waits for it.
        m_spinner = new QVariantAnimation(this);
        m_spinner->setStartValue(0.0);
        m_spinner->setEndValue(360.0);
        m_spinner->setDuration(900);
        // It loops until stopped. One loop is a full turn in 900 ms, and as 360 degrees looks the
        // same as 0 the restart doesn't show.
        m_spinner->setLoopCount(-1);
        connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_spin = value.toDouble();
            update();
        });
    }
    if (m_spinner) {
        if (busy)
            m_spinner->start();
        else
            m_spinner->stop();
    }
    // The size may change too, because the busy minimum width counts only while busy.
    updateGeometry();
    update();
}

void KitButton::setBusyMinimumWidth(int width)
{
    m_busyMinimumWidth = width;
    updateGeometry();
}

void KitButton::setSymbolSize(double pointSize)
{
    m_symbolSize = pointSize;
    updateGeometry();
    update();
}

void KitButton::setShrinkable(bool shrinkable)
{
    m_shrinkable = shrinkable;
    // Preferred lets a layout go below the size hint, down to minimumSizeHint(); Fixed holds the
    // button at its hint.
    setSizePolicy(shrinkable ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void KitButton::setMinimumScale(double scale)
{
    // Above 1 the text would count as allowed to grow, and near 0 it would vanish. Only a repaint
    // follows, as the scale plays no part in the size hints.
    m_minimumScale = std::clamp(scale, 0.1, 1.0);
    update();
}

void KitButton::setPreferredSize(QSize size)
{
    m_size = size;
    // Any width not above 0, including the -1 of a default QSize, makes the button expand
    // sideways; the height is fixed either way.
    if (size.width() > 0)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

void KitButton::setDisabledOpacity(double opacity)
{
    m_disabledOpacity = opacity;
    update();
}

QMarginsF KitButton::padding() const
{
    return m_kind == Kind::primary ? TovikPrimaryButtonStyle::padding() : TovikSecondaryButtonStyle::padding();
}

QSize KitButton::labelSize() const
{
    const QFontMetricsF metrics(font());
    double width = 0;
    // A symbol takes a square of 1.15 times its point size, and paintLabel() repeats this factor,
    // so both must change together. At size 12 with a text 40 wide: 13.8 + 6 + 40 = 59.8, rounded
    // up to 60. The gap is added only when both parts are there.
    if (!m_symbol.isEmpty())
        width += m_symbolSize * 1.15;
    if (!text().isEmpty())
        width += (width > 0 ? symbolTextSpacing : 0) + metrics.horizontalAdvance(text());
    // The symbol's height counts even without a symbol, so buttons with and without one come out
    // equally high.
    return QSize(int(std::ceil(width)), int(std::ceil(std::max(KitMetrics::lineHeight(font()), m_symbolSize * 1.15))));
}

QSize KitButton::sizeHint() const
{
    if (m_kind == Kind::painted)
        return m_size;
    const QSize label = labelSize();
    int width = int(std::ceil(label.width() + padding().left() + padding().right()));
    // The hidden label still counts while busy, so this can widen the button but never make it
    // narrower than its label needs.
    if (m_busy)
        width = std::max(width, m_busyMinimumWidth);
    return QSize(width, int(std::ceil(label.height() + padding().top() + padding().bottom())));
}

QSize KitButton::minimumSizeHint() const
{
    if (m_kind == Kind::painted)
        return QSize(m_size.width() > 0 ? m_size.width() : 0, m_size.height());
    // A button laid out to take the width it is given (a policy that may
    // shrink) cuts its text rather than pushing its row wider than the card.
    const bool shrinks = m_shrinkable || (sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag);
    if (!shrinks)
        return sizeHint();
    // What remains is the padding and one symbol square, which is counted even for a button with
    // text only.
    return QSize(int(std::ceil(m_symbolSize * 1.15 + padding().left() + padding().right())), sizeHint().height());
}

void KitButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void KitButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    if (m_kind == Kind::painted) {
        // Painted buttons fade by this fixed share; m_disabledOpacity applies to the two styles
        // only. It is set before the callback runs, so the owner's drawing is dimmed without doing
        // anything itself.
        if (!isEnabled())
            painter.setOpacity(0.45);
        if (m_painter)
            m_painter(painter, QRectF(rect()), *this, scheme);
        return;
    }
    if (!isEnabled())
        painter.setOpacity(m_disabledOpacity);
    const double pressed = isDown() ? 1 : 0;
    QColor ink;
    QColor fill;
    if (m_kind == Kind::primary) {
        TovikPrimaryButtonStyle::paint(painter, QRectF(rect()), QString(), pressed);
        ink = TovikPrimaryButtonStyle::labelColor(TovikThemes::current(), TovikStyle::heroColorLuminance());
        fill = TovikPrimaryButtonStyle::fillColor(TovikThemes::current(), TovikStyle::heroColor());
    } else {
        TovikSecondaryButtonStyle::paint(painter, QRectF(rect()), QString(), pressed, scheme);
        ink = TovikStyle::text().resolved(scheme);
        fill = TovikStyle::surfaceRaised().resolved(scheme);
    }
    if (!isEnabled()) {
        // The dimmed fill says the button is off; a label dimmed with it
        // would no longer read, so the label keeps its full strength,
        // softened only as far as it still reads on the dimmed fill.
        painter.setOpacity(1);
        // The colours are mixed in the order they are stacked: the faded fill over what lies
        // behind the button, then the softened ink over that result. This is the only use of fill,
        // which must match what the style painted above.
        const QColor ground =
            ColorContrast::over(RailPainting::withOpacity(fill, m_disabledOpacity), KitPalette::ground(this));
        ink = ColorContrast::readable(ColorContrast::over(RailPainting::withOpacity(ink, 0.7), ground), ground);
    }
    if (m_busy) {
        const QPointF centre = QRectF(rect()).center();
        // The circle is 12 across, so its pen of width 2 reaches exactly to the 14-wide spinner
        // square.
        const QRectF ring(centre.x() - spinnerSide / 2 + 1, centre.y() - spinnerSide / 2 + 1, spinnerSide - 2,
                          spinnerSide - 2);
        painter.setPen(QPen(RailPainting::withOpacity(ink, 0.2), 2));
        painter.drawEllipse(ring);
        QPen arc(ink, 2);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock, so the
        // minus sign makes the spinner turn clockwise. At m_spin 90 the arc starts at -1440, six
        // o'clock, and trails 100 degrees behind.
        painter.drawArc(ring, int(-m_spin * 16), 100 * 16);
        return;
    }
    paintLabel(painter, ink);
}

void KitButton::paintLabel(QPainter &painter, const QColor &ink)
{
    const QPointF centre = QRectF(rect()).center();
    const double room = width() - padding().left() - padding().right();
    QSize size = labelSize();
    QString label = text();
    QFont labelFont = font();
    // With a room of 80 and a symbol of size 12, the text gets 80 - 19.8 = 60.2. At a minimum
    // scale of 0.82 a text 70 wide can still fit (57.4), while one 100 wide stays at 82 and is cut
    // with an ellipsis.
    if (size.width() > room) {
        const double symbolRoom = m_symbol.isEmpty() ? 0 : m_symbolSize * 1.15 + symbolTextSpacing;
        const double textRoom = std::max(0.0, room - symbolRoom);
        labelFont = KitText::fitted(text(), font(), textRoom, m_minimumScale);
        const QFontMetricsF fitted(labelFont);
        if (fitted.horizontalAdvance(label) > textRoom)
            label = fitted.elidedText(text(), Qt::ElideRight, textRoom);
        // The width is taken again from the text as it will be drawn, or the shortened label would
        // sit off centre.
        size.setWidth(int(std::ceil(std::min(room, symbolRoom + fitted.horizontalAdvance(label)))));
    }
    const QFontMetricsF metrics(labelFont);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = centre.x() - size.width() / 2.0;
    const double symbolSide = m_symbolSize * 1.15;
    const double textWidth = label.isEmpty() ? 0 : metrics.horizontalAdvance(label);
    // Symbol first on the leading side.
    const double symbolX = rtl ? x + size.width() - symbolSide : x;
    const double textX = rtl ? x : x + (m_symbol.isEmpty() ? 0 : symbolSide + symbolTextSpacing);
    if (!m_symbol.isEmpty())
        RailPainting::drawSymbol(painter, m_symbol, QRectF(symbolX, centre.y() - symbolSide / 2, symbolSide, symbolSide),
                                 m_symbolSize, ink);
    if (!label.isEmpty()) {
        QTextOption option(Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        // The direction comes from the label itself, not the layout, so an Arabic text in a
        // left-to-right interface still orders its punctuation properly. AlignAbsolute keeps the
        // left alignment from being mirrored, as textX already allows for the direction.
        option.setTextDirection(label.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.setFont(labelFont);
        painter.setPen(ink);
        painter.drawText(QRectF(textX, 0, textWidth + 1, height()), label, option);
    }
}
