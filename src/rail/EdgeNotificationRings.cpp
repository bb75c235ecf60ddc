#include "EdgeNotificationRings.h"

#include "RailPainting.h"
#include "WindowCut.h"
#include "base/Clock.h"

#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// The rings grow by about 20 points a second on each side, two thirds of a
// point in a frame of 30 a second: smooth to the eye at half the cost of
// following a 60 Hz display.
constexpr std::chrono::milliseconds frameInterval(33);

} // namespace

EdgeNotificationRings::EdgeNotificationRings(Clock &clock, bool reducedMotion, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_reducedMotion(reducedMotion)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void EdgeNotificationRings::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void EdgeNotificationRings::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    updateFrames();
}

void EdgeNotificationRings::present(bool shown)
{
    if (shown == m_presented && (shown ? isVisible() : !m_hideAfterFade.isPending()))
        return;
    // A fade that turns round starts from where the other one had come.
    const QDateTime now = m_clock.now();
    const double reached = isVisible() ? fadeOpacity(now) : 0.0;
    m_presented = shown;
    m_hideAfterFade.cancel();
    if (m_reducedMotion) {
        m_fadeStart = QDateTime();
        setVisible(shown);
        return;
    }
    m_fadeStart = now.addMSecs(-qint64((shown ? reached : 1 - reached) * fadeDuration * 1000));
    if (shown) {
        show();
    } else if (isVisible()) {
        const qint64 left = qint64(fadeOpacity(now) * fadeDuration * 1000);
        m_hideAfterFade = m_clock.after(std::chrono::milliseconds(left), [this] { hide(); });
    }
    update();
}

double EdgeNotificationRings::fadeOpacity(const QDateTime &now) const
{
    if (!m_fadeStart.isValid())
        return isVisible() ? 1.0 : 0.0;
    const double progress = std::clamp(secondsBetween(m_fadeStart, now) / fadeDuration, 0.0, 1.0);
    return m_presented ? progress : 1 - progress;
}

QSizeF EdgeNotificationRings::largestRingFrame()
{
    // Rings grow to 100 x 86 just before they start again.
    return QSizeF(100 + 2 * lineWidth, 86 + 2 * lineWidth);
}

double EdgeNotificationRings::secondsSinceReferenceDate(const QDateTime &date)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(date)) / 1000.0;
}

EdgeNotificationRings::Ring EdgeNotificationRings::ring(double seconds, int index)
{
    double phase = std::fmod(0.92 * seconds + 0.26 * index, 1.0);
    if (phase < 0)
        phase += 1.0;
    Ring ring;
    ring.phase = phase;
    ring.size = QSizeF(56 + 44 * phase, 50 + 36 * phase);
    ring.cornerRadius = 22 + 12 * phase;
    ring.opacity = (1 - phase) * 0.72;
    ring.blurRadius = 0.18 * phase;
    return ring;
}

void EdgeNotificationRings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateFrames();
}

void EdgeNotificationRings::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateFrames();
}

void EdgeNotificationRings::updateFrames()
{
    // Nothing ticks while the rings are not shown or stand still.
    if (isVisible() && !m_reducedMotion) {
        if (!m_frames.isPending())
            m_frames = m_clock.every(frameInterval, [this] { update(); });
    } else {
        m_frames.cancel();
        m_stillTime = m_clock.now();
        update();
    }
}

void EdgeNotificationRings::paintEvent(QPaintEvent *)
{
    // Faint and always moving: never part of the window's cut.
    if (WindowCut::isBeingTaken())
        return;
    const double seconds = secondsSinceReferenceDate(m_reducedMotion && m_stillTime.isValid() ? m_stillTime
                                                                                               : m_clock.now());
    // The three rings are one group: drawn together, then blended once.
    const qreal ratio = devicePixelRatioF();
    if (m_layer.size() != size() * ratio || m_layer.devicePixelRatio() != ratio) {
        m_layer = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(ratio);
    }
    m_layer.fill(Qt::transparent);
    QPainter group(&m_layer);
    group.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    for (int index = 0; index < 3; ++index) {
        const Ring each = ring(seconds, index);
        QRectF frame(QPointF(), each.size);
        frame.moveCenter(centre);
        // The blur never passes a fifth of a point; the stroke's own
        // antialiasing stands in for it.
        group.strokePath(RailPainting::roundedRect(frame, each.cornerRadius),
                         QPen(RailPainting::withOpacity(m_tint, each.opacity), lineWidth));
    }
    group.end();
    QPainter painter(this);
    painter.setOpacity(fadeOpacity(m_clock.now()));
    painter.drawImage(QPointF(0, 0), m_layer);
}
