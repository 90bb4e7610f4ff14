#include "render/FramePacing.h"

#include <algorithm>

namespace orvalde {

namespace {
constexpr double kAssumedRefreshHz = 60.0;
constexpr double kLowestRefreshHz = 20.0;
constexpr double kHighestRefreshHz = 1000.0;
}  // namespace

double FrameWaitSeconds(double secondsSinceLastStart, double refreshHz) {
    const bool plausible = refreshHz >= kLowestRefreshHz && refreshHz <= kHighestRefreshHz;
    const double periodSeconds = 1.0 / (plausible ? refreshHz : kAssumedRefreshHz);
    // A clock that went back counts as a frame just started.
    return periodSeconds - std::clamp(secondsSinceLastStart, 0.0, periodSeconds);
}

}  // namespace orvalde
