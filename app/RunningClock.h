#pragma once

#include "app/Form1.h"
#include "render/GlyphBuilder.h"

#include <functional>

namespace orvalde {

class ViewerWindow;

// The clock as every runner of it starts it (main window, hack mode, snapshot, soak, benchmarks): the
// typeface outlines its texts are built from, the form with the compiled-in pictures, and the frame tick.
// The runner brings the platform and the one-second timer, and runs start-up and shutdown.
class RunningClock {
public:
    RunningClock(Platform& platform, SecondTimer& secondTimer);
    RunningClock(const RunningClock&) = delete;
    RunningClock& operator=(const RunningClock&) = delete;

    TForm1& Form() { return form_; }

    // One frame: the frame driver progresses the scene and runs the frame handler; then the viewer, when
    // one is given and start-up has revealed it, draws the scene.
    void Tick(ViewerWindow* viewer = nullptr);

    // The frame-report hook: once set, each tick's progress is timed and its seconds handed on.
    std::function<void(double progressSeconds)> OnProgressTimed;

private:
    OutlineGlyphSource glyphs_;
    TForm1 form_;
};

}  // namespace orvalde
