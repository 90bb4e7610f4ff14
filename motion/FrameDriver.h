#pragma once

#include "clocktime/Clock.h"
#include "scene/SceneObject.h"

#include <functional>
#include <string>

namespace orvalde {

// The frame driver: frame time is seconds on the monotonic clock since construction, never reset
// nor clamped. Each tick progresses the scene, then runs the frame handler.
class TGLCadencer {
public:
    using FrameHandler = std::function<void(double deltaTime, double newTime)>;

    // Frame time 0 is the moment of construction.
    TGLCadencer(const Clock& clock, TGLScene& scene);

    FrameHandler OnProgress;
    // Told the message of an error raised by a handler; the driver has stopped for good by then.
    std::function<void(const std::string& message)> OnError;

    // False once a handler has failed: the driver stays stopped for good.
    bool Enabled() const { return enabled_; }

    // One frame: a reading earlier than the last frame's skips it; an equal one runs only the frame handler.
    void Progress();

    // Frame time reached by the last frame.
    double CurrentTime() const { return lastTime_; }

private:
    const Clock& clock_;
    TGLScene& scene_;
    double origin_;
    double lastTime_ = 0.0;
    int progressing_ = 0;
    bool enabled_ = true;
};

}  // namespace orvalde
