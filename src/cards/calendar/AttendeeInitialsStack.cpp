#include "cards/calendar/AttendeeInitialsStack.h"

#include "theme/ColorContrast.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int circle = 28;
constexpr int overlap = 7;
constexpr int shownLimit = 3;
// Room kept between the letters and the circle's rim.
constexpr double textInset = 1.5;

} // namespace

AttendeeInitialsStack::AttendeeInitialsStack(const QStringList &initials, qsizetype attendeeCount, QWidget *parent)
    : QWidget(parent)
    , m_initials(initials)
    , m_attendeeCount(std::max(attendeeCount, initials.size()))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The circles keep their overlap: squeezed tighter, one would cover the
    // letters of the next and the overflow's plus sign.
    setFixedSize(sizeHint());
    setAccessibleName(initials.join(u' '));
}

int AttendeeInitialsStack::circleCount() const
{
    const int count = int(m_initials.size());
    return count > shownLimit ? shownLimit + 1 : count;
}

QString AttendeeInitialsStack::overflowText() const
{
    if (m_initials.size() <= shownLimit)
        return {};
    // Kept left to right in an isolate of its own: in a right-to-left line
    // the plus sign would otherwise move behind the number ("1+").
    return u'\u2066' +
           L10n::format(QStringLiteral("+%lld"), QStringLiteral("+%lld"), {(long long)(m_attendeeCount - shownLimit)}) +
           u'\u2069';
}

double AttendeeInitialsStack::overflowWidth() const
{
    const double text = QFontMetricsF(RailPainting::font(9, QFont::Black)).horizontalAdvance(overflowText());
    return std::max<double>(circle, std::ceil(text + overlap + 2 * (1.5 + textInset)));
}

QColor AttendeeInitialsStack::attendeeFill(int position)
{
    QColor color;
    switch (position % 3) {
    case 0: color = RailModulePresentation::tint(RailModule::calendar); break;
    case 1: color = QColor::fromRgbF(0.44f, 0.58f, 0.92f); break;
    default: color = QColor::fromRgbF(0.28f, 0.72f, 0.62f); break;
    }
    return RailPainting::withOpacity(color, 0.88);
}

QSize AttendeeInitialsStack::sizeHint() const
{
    const int count = circleCount();
    if (count == 0)
        return {0, 0};
    const double last = count > shownLimit ? overflowWidth() : circle;
    return {int(std::ceil((count - 1) * (circle - overlap) + last)), circle};
}

void AttendeeInitialsStack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double step = circle - overlap;
    auto frame = [&](int position) {
        const double x = position * step;
        const double wide = position == shownLimit ? overflowWidth() : circle;
        return QRectF(rtl ? width() - x - wide : x, 0, wide, circle);
    };
    // A circle's letters keep to the part of it the circle above leaves
    // showing (the leading part lies under its neighbour) and shrink to fit
    // there, so no letter is covered.
    auto textArea = [&](int position) {
        const QRectF area = frame(position).adjusted(1.5 + textInset, 0, -1.5 - textInset, 0);
        if (position == 0)
            return area;
        return rtl ? area.adjusted(0, 0, -overlap, 0) : area.adjusted(overlap, 0, 0, 0);
    };
    auto fitted = [](const QString &text, const QRectF &area, QFont font) {
        const double natural = QFontMetricsF(font).horizontalAdvance(text);
        if (natural > area.width())
            font.setPixelSize(std::max(6, int(std::floor(font.pixelSize() * area.width() / natural))));
        return font;
    };
    auto drawLabel = [&](const QString &text, const QRectF &area, const QFont &font) {
        painter.setFont(font);
        painter.drawText(area, Qt::AlignCenter, text);
    };
    // The ring that parts each circle from the one it covers: the card's
    // surface, laid over the ground of the look so it shows as a gap.
    const QColor ground = scheme == TovikColorScheme::dark ? QColor(0x2a, 0x2b, 0x2f) : QColor(Qt::white);
    const QColor surface = TovikStyle::surface().resolved(scheme);
    const double a = surface.alphaF();
    const QColor ring = QColor::fromRgbF(float(surface.redF() * a + ground.redF() * (1 - a)),
                                         float(surface.greenF() * a + ground.greenF() * (1 - a)),
                                         float(surface.blueF() * a + ground.blueF() * (1 - a)), 0.9f);
    const QPen outline(ring, 1.5);
    // Drawn from the bottom of the stack up: the overflow circle lies
    // beneath the third, the third beneath the second, and so on.
    const int shown = std::min<int>(shownLimit, int(m_initials.size()));
    if (m_initials.size() > shownLimit) {
        const QRectF area = frame(shownLimit).adjusted(0.75, 0.75, -0.75, -0.75);
        // Its raised fill is nearly the card's own in the light look: the
        // rim, in the secondary icons' colour, is what shows the circle there.
        painter.setPen(QPen(TovikStyle::iconSecondary().resolved(scheme), 1.5));
        painter.setBrush(RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.9));
        painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
        painter.setPen(TovikStyle::text().resolved(scheme));
        const QString overflow = overflowText();
        drawLabel(overflow, textArea(shownLimit), fitted(overflow, textArea(shownLimit), RailPainting::font(9, QFont::Black)));
    }
    // Every guest's letters at one size, the one the tightest circle
    // allows: a pair shrunk alone reads as a lesser guest.
    QFont initials = RailPainting::font(10, QFont::Black);
    for (int position = 0; position < shown; ++position) {
        const QFont each = fitted(m_initials[position], textArea(position), RailPainting::font(10, QFont::Black));
        if (each.pixelSize() < initials.pixelSize())
            initials = each;
    }
    for (int position = shown - 1; position >= 0; --position) {
        const QRectF area = frame(position).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(outline);
        painter.setBrush(attendeeFill(position));
        painter.drawEllipse(area);
        // White where it reads on the fill; the light tints take a deepened
        // label.
        painter.setPen(ColorContrast::readable(Qt::white, ColorContrast::over(attendeeFill(position), ground)));
        drawLabel(m_initials[position], textArea(position), initials);
    }
}
