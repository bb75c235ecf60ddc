#pragma once

#include <QEasingCurve>

#include <functional>

class QObject;
class QVariantAnimation;

// One of the shared motions: a spring given by its response (the period of
// the undamped oscillation, in seconds) and damping fraction, or an ease in
// and out over a fixed time.
class TovikAnimation
{
public:
    static TovikAnimation spring(double response, double dampingFraction, double blendDuration);
    static TovikAnimation easeInOut(double duration);

    bool isSpring() const { return m_isSpring; }
    double response() const { return m_response; }
    double dampingFraction() const { return m_dampingFraction; }
    double blendDuration() const { return m_blendDuration; }

    // How long the motion runs: a spring until it has settled to within a
    // thousandth of its distance.
    double duration() const;
    int durationMilliseconds() const { return int(duration() * 1000.0 + 0.5); }

    // The animated fraction at a fraction of the duration: 0 at 0 and
    // exactly 1 at 1; a spring that is not critically damped overshoots in
    // between.
    double valueForProgress(double progress) const;

    // For QVariantAnimation and QPropertyAnimation, together with
    // durationMilliseconds().
    QEasingCurve easingCurve() const;

    // Runs step with a progress from 0 to 1 over this motion, the first
    // step at once (only one, with 1, when reduced), then finished. The
    // animation belongs to owner and is returned, or nullptr when it ended
    // at once. A newer run for the same purpose should stop the older one
    // first.
    QVariantAnimation *run(QObject *owner, bool reduced, std::function<void(double)> step,
                           std::function<void()> finished = {}) const;

private:
    TovikAnimation() = default;
    double springValue(double seconds) const;

    bool m_isSpring = false;
    double m_response = 0;
    double m_dampingFraction = 1;
    double m_blendDuration = 0;
    double m_duration = 0;
};
