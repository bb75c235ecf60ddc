#include "TovikAnimation.h"

#include <QVariantAnimation>

#include <QMutex>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace {

constexpr double settleRatio = 1000.0; // settled at a thousandth of the distance

// QEasingCurve takes a plain function without state, so each distinct
// spring gets a slot of its own whose function reads it back. The
// application uses a handful of springs; the slots are never given back.
struct SpringSlots
{
    static constexpr int count = 16;
    std::array<std::optional<TovikAnimation>, count> springs;
    QMutex mutex;
};

SpringSlots &springSlots()
{
    static SpringSlots slots;
    return slots;
}

template <int Slot>
qreal slotCurve(qreal progress)
{
    return springSlots().springs[Slot]->valueForProgress(progress);
}

template <int... Slots>
constexpr std::array<QEasingCurve::EasingFunction, sizeof...(Slots)> slotFunctions(std::integer_sequence<int, Slots...>)
{
    return {slotCurve<Slots>...};
}

QEasingCurve::EasingFunction springSlot(double response, double dampingFraction)
{
    static constexpr auto functions = slotFunctions(std::make_integer_sequence<int, SpringSlots::count>());
    SpringSlots &slots = springSlots();
    QMutexLocker locker(&slots.mutex);
    for (int index = 0; index < SpringSlots::count; ++index) {
        std::optional<TovikAnimation> &spring = slots.springs[std::size_t(index)];
        if (!spring)
            spring = TovikAnimation::spring(response, dampingFraction, 0);
        if (spring->response() == response && spring->dampingFraction() == dampingFraction)
            return functions[std::size_t(index)];
    }
    // More springs than slots: the last one stands in for the rest.
    return functions.back();
}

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
    QEasingCurve curve;
    curve.setCustomType(springSlot(m_response, m_dampingFraction));
    return curve;
}

QVariantAnimation *TovikAnimation::run(QObject *owner, bool reduced, std::function<void(double)> step,
                                       std::function<void()> finished) const
{
    if (reduced || durationMilliseconds() <= 0) {
        step(1.0);
        if (finished)
            finished();
        return nullptr;
    }
    // A visual transition only: nothing waits for it, so it runs on the
    // toolkit's animation timer rather than the clock.
    auto *animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMilliseconds());
    animation->setEasingCurve(easingCurve());
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [step](const QVariant &value) { step(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, owner, [step, finished] {
        step(1.0);
        if (finished)
            finished();
    });
    // Starting reports no value (the start value already is the current
    // one), so the first step would wait for the timer's first tick, and
    // what the caller has just shown would be drawn as it stands, unfaded
    // and in place, until then.
    step(0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}
