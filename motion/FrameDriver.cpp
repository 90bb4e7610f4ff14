#include "motion/FrameDriver.h"

#include <exception>

namespace orvalde {

TGLCadencer::TGLCadencer(const Clock& clock, TGLScene& scene)
    : clock_(clock), scene_(scene), origin_(clock.MonotonicSeconds()) {}

void TGLCadencer::Progress() {
    if (!enabled_ || progressing_ > 0) return;
    ++progressing_;
    try {
        const double newTime = clock_.MonotonicSeconds() - origin_;
        const double deltaTime = newTime - lastTime_;
        if (deltaTime >= 0.0) {
            lastTime_ += deltaTime;
            if (deltaTime != 0.0) scene_.Progress(deltaTime, lastTime_);
            if (OnProgress) OnProgress(deltaTime, newTime);
        }
    } catch (const std::exception& error) {
        // An error in any handler freezes the whole scene, not just the object that failed.
        enabled_ = false;
        --progressing_;
        if (OnError) OnError(error.what());
        return;
    }
    --progressing_;
}

}  // namespace orvalde
