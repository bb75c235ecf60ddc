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
    auto step = [shown = std::move(shown), widget](double t) {
        shown(t);
        WindowCut::changed(widget);
    };
    return motion.run(owner, reduced, std::move(step), std::move(finished));
}

} // namespace RailMotion
