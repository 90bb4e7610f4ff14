#include "app/RunningClock.h"

#include "assets/Pictures.h"
#include "render/ViewerWindow.h"

#include <chrono>

namespace orvalde {

RunningClock::RunningClock(Platform& platform, SecondTimer& secondTimer)
    : form_(platform, secondTimer, {&PictureA(), &PictureB()}, &glyphs_) {}

void RunningClock::Tick(ViewerWindow* viewer) {
    if (OnProgressTimed) {
        const auto start = std::chrono::steady_clock::now();
        form_.GLCadencer1.Progress();
        OnProgressTimed(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    } else {
        form_.GLCadencer1.Progress();
    }
    if (viewer != nullptr && form_.ViewerVisible()) viewer->RenderNow();
}

}  // namespace orvalde
