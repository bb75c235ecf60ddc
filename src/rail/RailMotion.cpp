#include "RailMotion.h"

#include "state/AppState.h"
#include "platform/SystemAppearance.h"
#include "theme/TovikAnimation.h"


namespace RailMotion {

bool reduceMotion(const AppState &state)
{
    const SystemAppearance *appearance = state.ports().appearance;
    return appearance && appearance->prefersReducedMotion();
}

QVariantAnimation *run(QObject *owner, const TovikAnimation &motion, bool reduced, std::function<void(double)> step,
                       std::function<void()> finished)
{
    return motion.run(owner, reduced, std::move(step), std::move(finished));
}

} // namespace RailMotion
