#include "RailMotion.h"

#include "WindowCut.h"

#include "state/AppState.h"
#include "platform/SystemAppearance.h"
#include "theme/TovikAnimation.h"

#include <QVariantAnimation>
#include <QWidget>

namespace RailMotion {

bool reduceMotion(const AppState &state)
{
    const SystemAppearance *appearance = state.ports().appearance;
    return appearance && appearance->prefersReducedMotion();
}

QVariantAnimation *run(QObject *owner, const TovikAnimation &motion, bool reduced, std::function<void(double)> shown,
                       std::function<void()> finished)
{
    // A transition fades or moves what is drawn, which the window's cut
    // follows; a widget that moves tells the window itself, a fade does not.
    auto *widget = qobject_cast<QWidget *>(owner);
    const auto step = [shown = std::move(shown), widget](double t) {
        shown(t);
        WindowCut::changed(widget);
    };
    if (reduced || motion.durationMilliseconds() <= 0) {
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
    animation->setDuration(motion.durationMilliseconds());
    animation->setEasingCurve(motion.easingCurve());
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [step](const QVariant &value) { step(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, owner, [step, finished] {
        step(1.0);
        if (finished)
            finished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace RailMotion
