#include "TovikAnimation.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double settleRatio = 1000.0; // settled at a thousandth of the distance
constexpr int splineSegments = 24;

} // namespace

TovikAnimation TovikAnimation::spring(double response, double dampingFraction, double blendDuration)
{
    TovikAnimation animation;
    animation.m_isSpring = true;
    animation.m_response = std::max(response, 0.001);
    animation.m_dampingFraction = std::clamp(dampingFraction, 0.01, 1.0);
    animation.m_blendDuration = blendDuration;
    const double omega = 2.0 * std::numbers::pi / animation.m_response;
    animation.m_duration = std::log(settleRatio) / (animation.m_dampingFraction * omega);
    return animation;
}

TovikAnimation TovikAnimation::easeInOut(double duration)
{
    TovikAnimation animation;
    animation.m_duration = std::max(duration, 0.0);
    return animation;
}

double TovikAnimation::duration() const
{
    return m_duration;
}

double TovikAnimation::springValue(double seconds) const
{
    // A unit mass on a spring released one unit from its rest position.
    const double omega = 2.0 * std::numbers::pi / m_response;
    const double zeta = m_dampingFraction;
    const double decay = std::exp(-zeta * omega * seconds);
    if (zeta >= 1.0)
        return 1.0 - decay * (1.0 + omega * seconds);
    const double damped = omega * std::sqrt(1.0 - zeta * zeta);
    return 1.0 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

double TovikAnimation::valueForProgress(double progress) const
{
    if (progress <= 0.0)
        return 0.0;
    if (progress >= 1.0)
        return 1.0;
    if (!m_isSpring)
        return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
    // The last thousandth is folded in so the motion ends where it should.
    const double end = springValue(m_duration);
    return springValue(progress * m_duration) / end;
}

QEasingCurve TovikAnimation::easingCurve() const
{
    if (!m_isSpring)
        return QEasingCurve(QEasingCurve::InOutQuad);
    // QEasingCurve takes no state in a custom function, so the spring is
    // laid down as a spline through its own values and slopes.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    const double step = 1.0 / splineSegments;
    auto slope = [this](double at) {
        const double h = 1e-4;
        return (valueForProgress(std::min(at + h, 1.0)) - valueForProgress(std::max(at - h, 0.0)))
            / (std::min(at + h, 1.0) - std::max(at - h, 0.0));
    };
    for (int index = 0; index < splineSegments; ++index) {
        const double from = index * step, to = (index + 1) * step;
        const double y0 = valueForProgress(from), y1 = valueForProgress(to);
        curve.addCubicBezierSegment(QPointF(from + step / 3, y0 + slope(from) * step / 3),
                                    QPointF(to - step / 3, y1 - slope(to) * step / 3), QPointF(to, y1));
    }
    return curve;
}
