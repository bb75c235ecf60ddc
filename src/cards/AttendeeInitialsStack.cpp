#include "AttendeeInitialsStack.h"

#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int circle = 28;
constexpr int overlap = 7;
constexpr int shownLimit = 3;

} // namespace

AttendeeInitialsStack::AttendeeInitialsStack(const QStringList &initials, QWidget *parent)
    : QWidget(parent)
    , m_initials(initials)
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
    return L10n::format(QStringLiteral("+%lld"), QStringLiteral("+%lld"), {(long long)(m_initials.size() - shownLimit)});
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
    return count == 0 ? QSize(0, 0) : QSize(circle + (count - 1) * (circle - overlap), circle);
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
        return QRectF(rtl ? width() - x - circle : x, 0, circle, circle);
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
        painter.setPen(outline);
        painter.setBrush(RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.9));
        painter.drawEllipse(area);
        painter.setFont(RailPainting::font(9, QFont::Black));
        painter.setPen(TovikStyle::text().resolved(scheme));
        painter.drawText(area, Qt::AlignCenter, overflowText());
    }
    for (int position = shown - 1; position >= 0; --position) {
        const QRectF area = frame(position).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(outline);
        painter.setBrush(attendeeFill(position));
        painter.drawEllipse(area);
        painter.setFont(RailPainting::font(10, QFont::Black));
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, m_initials[position]);
    }
}
