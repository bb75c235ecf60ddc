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

// 20 frames a second. The rings' edges move about 20 points a second, one
// point a frame: as smooth as they can be drawn. A module button's pulse
// swing of 0.12 s takes two or three frames, which reads as the same quick
// wiggle. Following a 60 Hz display would triple the cost of an alert that
// stands for ten minutes, for nothing the eye can tell.
inline constexpr std::chrono::milliseconds interval{50};

// Runs frame on every tick of the clock's frame tick until the handle is
// cancelled or destroyed; the tick runs while anyone is subscribed.
ScheduledWork subscribe(Clock &clock, std::function<void()> frame);

} // namespace AnimationFrames
