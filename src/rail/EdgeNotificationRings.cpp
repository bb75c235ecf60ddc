#include "EdgeNotificationRings.h"

#include "kit/RailPainting.h"
#include "AnimationFrames.h"
#include "WindowCut.h"
#include "base/Clock.h"

#include <QCache>
#include <QDataStream>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// A ring's size is drawn in this many steps over its cycle, finer than the
// frames (about 22 a cycle) so no two frames share a size.
constexpr int phaseSteps = 48;

// The stroke of one ring at full opacity in a widget of a size, cut to the
// pixels it covers. Stroking an antialiased path hands its spans to worker
// threads, which costs more in waking them than in drawing; a stroke drawn
// once per step and put down as an image costs a copy.
struct RingStroke
{
    QImage image;
    QPointF origin;
};

RingStroke ringStroke(const QColor &tint, int step, const QSize &size, qreal ratio)
{
    static QCache<QByteArray, RingStroke> cache(4 * 1024); // KiB
    QByteArray key;
    QDataStream(&key, QIODevice::WriteOnly) << quint64(tint.rgba64()) << step << size << ratio;
    if (const RingStroke *kept = cache.object(key))
        return *kept;
    const EdgeNotificationRings::Ring ring = EdgeNotificationRings::ringAtPhase(double(step) / phaseSteps);
    QRectF frame(QPointF(), ring.size);
    frame.moveCenter(QRectF(QPointF(), QSizeF(size)).center());
    const double margin = EdgeNotificationRings::lineWidth;
    // Whole device pixels, so the stroke lands where it would drawn in place.
    const QRect pixels = QRectF(frame.topLeft() * ratio, frame.size() * ratio)
                             .adjusted(-margin * ratio, -margin * ratio, margin * ratio, margin * ratio)
                             .toAlignedRect();
    auto *stroke = new RingStroke{QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied), QPointF(pixels.topLeft()) / ratio};
    stroke->image.setDevicePixelRatio(ratio);
    stroke->image.fill(Qt::transparent);
    QPainter painter(&stroke->image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-stroke->origin);
    // The blur never passes a fifth of a point; the stroke's own
    // antialiasing stands in for it.
    painter.strokePath(RailPainting::roundedRect(frame, ring.cornerRadius),
                       QPen(tint, EdgeNotificationRings::lineWidth));
    painter.end();
    const RingStroke result = *stroke;
    cache.insert(key, stroke, std::max<qsizetype>(1, stroke->image.sizeInBytes() / 1024));
    return result;
}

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
    return ringAtPhase(phase);
}

EdgeNotificationRings::Ring EdgeNotificationRings::ringAtPhase(double phase)
{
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
            m_frames = AnimationFrames::subscribe(m_clock, [this] { update(); });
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
    for (int index = 0; index < 3; ++index) {
        const Ring each = ring(seconds, index);
        const int step = int(std::lround(each.phase * phaseSteps)) % phaseSteps;
        const RingStroke stroke = ringStroke(m_tint, step, size(), ratio);
        group.setOpacity(each.opacity);
        group.drawImage(stroke.origin, stroke.image);
    }
    group.end();
    QPainter painter(this);
    painter.setOpacity(fadeOpacity(m_clock.now()));
    painter.drawImage(QPointF(0, 0), m_layer);
}
