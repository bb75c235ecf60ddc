#pragma once

#include <functional>

class AppState;
class QObject;
class QVariantAnimation;
class TovikAnimation;

// The rail's own motion: transitions run with the shared motions unless
// the desktop asks for reduced motion, in which case they end at once.
namespace RailMotion {

bool reduceMotion(const AppState &state);

// Runs step with a progress from 0 to 1 over the motion, the first step at
// once (only one, with 1, when reduced), then finished. The animation belongs to owner and is returned,
// or nullptr when it ended at once. A newer run for the same purpose should
// stop the older one first.
QVariantAnimation *run(QObject *owner, const TovikAnimation &motion, bool reduced, std::function<void(double)> step,
                       std::function<void()> finished = {});

} // namespace RailMotion
