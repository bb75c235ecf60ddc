/*
 * Paints the head of the card from a stored session and the moment it was last given; it has no
 * clock, so the countdown moves only when setSession() is called again. progress() gives the
 * length of the arc, timeText() and subtitle() the two lines below it. heightForWidth() adds up
 * the same measures that paintEvent() steps through, so a change to one needs the same change in
 * the other.
 */
#include "cards/keepawake/KeepAwakeHero.h"

#include "core/L10n.h"
#include "kit/KitText.h"
#include "base/Clock.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The pen is centred on the ring's diameter, so the stroke reaches 126 + 10 = 136 across and
// leaves 6 of the 148 wide disc showing on each side.
constexpr double discDiameter = 148;
constexpr double ringDiameter = 126;
constexpr double ringWidth = 10;
constexpr double verticalPadding = 8;
constexpr double spacing = 14;
constexpr double textSpacing = 3;
constexpr double timeMinimumScale = 0.82;

QFont timeFont()
{
    return RailPainting::font(28, QFont::Black);
}

QFont subtitleFont()
{
    return RailPainting::font(12, QFont::Bold);
}

} // namespace

KeepAwakeHero::KeepAwakeHero(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Called every second during a session, so a plain tick only repaints. The height is worked out
// again just when a session appears or goes, because that swaps the subtitle, which may wrap to a
// different number of lines. Before the first layout there may be no width to measure against.
void KeepAwakeHero::setSession(const std::optional<KeepAwakeSession> &session, const QDateTime &date)
{
    const bool hadSession = m_session.has_value();
    m_session = session;
    m_date = date;
    if (hadSession != session.has_value()) {
        if (width() > 0)
            setMinimumHeight(heightForWidth(width()));
        updateGeometry();
    }
    update();
}

// With 900 of 3600 seconds left the result is 0.25. A date past the end gives 0, and one before
// the start is capped at 1. A session whose end isn't after its start gives 0, which also avoids
// dividing by zero.
double KeepAwakeHero::progress(const std::optional<KeepAwakeSession> &session, const QDateTime &date)
{
    if (!session)
        return 1;
    const double total = secondsBetween(session->startedAt, session->endsAt);
    if (!(total > 0))
        return 0;
    double remaining = secondsBetween(date, session->endsAt);
    if (!(remaining > 0))
        remaining = 0;
    return std::min(remaining / total, 1.0);
}

QString KeepAwakeHero::timeText() const
{
    return m_session ? m_session->countdownText(m_date) : L10n::text(QStringLiteral("Ready"), QStringLiteral("Ready"));
}

QString KeepAwakeHero::subtitle() const
{
    return m_session ? L10n::text(QStringLiteral("System sleep is paused."), QStringLiteral("System sleep is paused."))
                     : L10n::text(QStringLiteral("Keep the system awake while agents run."),
                                  QStringLiteral("Keep the system awake while agents run."));
}

// As tall as the line's ink reaches: the Arabic face's own ascent and
// descent, near twice a Latin line at this size, would push the card's
// Start button under the fold.
double KeepAwakeHero::timeLineHeight() const
{
    return RailPainting::lineHeight(timeText(), timeFont());
}

// The fixed parts come to 16 + 148 + 14 + 3 = 181; the time line and the wrapped subtitle are
// added to that. Rounding up keeps the last line from losing a fraction of a pixel.
int KeepAwakeHero::heightForWidth(int width) const
{
    const double subtitleHeight = RailPainting::textHeight(width, subtitle(), subtitleFont(), 0);
    return int(std::ceil(verticalPadding * 2 + discDiameter + spacing + timeLineHeight() + textSpacing + subtitleHeight));
}

QSize KeepAwakeHero::sizeHint() const
{
    return QSize(300, heightForWidth(300));
}

void KeepAwakeHero::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The subtitle wraps, so the height follows the width.
    const int needed = heightForWidth(width());
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

void KeepAwakeHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::keepAwake);
    const double cx = width() / 2.0;
    const double cy = verticalPadding + discDiameter / 2;

    QPainterPath disc;
    disc.addEllipse(QPointF(cx, cy), discDiameter / 2, discDiameter / 2);
    painter.fillPath(disc, RailPainting::withOpacity(tint, 0.14));
    const QRectF ring(cx - ringDiameter / 2, cy - ringDiameter / 2, ringDiameter, ringDiameter);
    QPen track(RailPainting::withOpacity(tint, 0.16), ringWidth);
    track.setCapStyle(Qt::FlatCap);
    painter.setPen(track);
    painter.drawEllipse(ring);
    const double share = progress();
    // At zero the arc is left out altogether and only the pale track remains.
    if (share > 0) {
        QPen arc(tint, ringWidth);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // therefore starts at 90 * 16, which is twelve o'clock, and the minus sign sweeps it
        // clockwise: a share of 0.25 gives -1440, a quarter turn ending at three. As time passes,
        // the free end moves back towards twelve.
        painter.drawArc(ring, 90 * 16, -int(std::lround(share * 360 * 16)));
    }
    RailPainting::drawSymbol(painter, m_session ? QStringLiteral("eye.fill") : QStringLiteral("eye"),
                             QRectF(cx - 30, cy - 30, 60, 60), 46, tint);

    double y = verticalPadding + discDiameter + spacing;
    const QString time = timeText();
    // The time is first fitted to the width, with 0.82 as the smallest scale, and elided if it is
    // still too wide. The line's height comes from the unscaled font, so the subtitle doesn't move
    // when the digits shrink.
    const QFont font = KitText::fitted(time, timeFont(), width(), timeMinimumScale);
    const double timeHeight = timeLineHeight();
    painter.setFont(font);
    painter.setPen(TovikStyle::text().resolved(scheme));
    RailPainting::drawLine(painter, QRectF(0, y, width(), timeHeight),
                           QFontMetricsF(font).elidedText(time, Qt::ElideRight, width()), Qt::AlignHCenter);
    y += timeHeight + textSpacing;
    RailPainting::drawText(painter, QRectF(0, y, width(), height() - y), subtitle(), subtitleFont(),
                           TovikStyle::secondaryText().resolved(scheme), 0, Qt::AlignHCenter | Qt::AlignTop);
}
