#include "platform/SaverWindowSystem.h"

#include "platform/wayland/WaylandSaverWindow.h"
#include "platform/wayland/WaylandSession.h"
#include "platform/x11/X11SaverWindow.h"

namespace orvalde {

std::unique_ptr<SaverWindowSystem> MakeSaverWindowSystem(UnpaintedWindow& window) {
    if (OnWayland()) return std::make_unique<WaylandSaverWindow>(window);
    // Every other platform Qt runs on here (offscreen, for the modes that show nothing) takes the X11
    // path, whose Qt calls do nothing harmful there.
    return std::make_unique<X11SaverWindow>(window);
}

}  // namespace orvalde
