#pragma once

#include "base/ScheduledWork.h"

#include <chrono>
#include <functional>

class Clock;

// The one frame tick of the rail's continuous motions (the attention rings,
// the alert pulse of a module button). Everything that moves at once moves
// on the same tick, so the window paints once a frame for all of it rather
// than once for each; with nothing moving, nothing ticks.
namespace AnimationFrames {

// 30 frames a second: the rings grow by two thirds of a point a frame and a
// pulse swing of 0.12 s takes four steps, smooth to the eye at half the
// cost of following a 60 Hz display.
inline constexpr std::chrono::milliseconds interval{33};

// Runs frame on every tick of the clock's frame tick until the handle is
// cancelled or destroyed; the tick runs while anyone is subscribed.
ScheduledWork subscribe(Clock &clock, std::function<void()> frame);

} // namespace AnimationFrames
