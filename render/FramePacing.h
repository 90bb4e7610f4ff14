#pragma once

namespace orvalde {

// Seconds to wait before the next frame may start, so that frames start no sooner than one refresh
// period apart. A screen that reports no plausible rate (below 20 Hz or above 1000 Hz) counts as 60 Hz.
double FrameWaitSeconds(double secondsSinceLastStart, double refreshHz);

}  // namespace orvalde
