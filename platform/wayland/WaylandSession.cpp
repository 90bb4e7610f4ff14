#include "platform/wayland/WaylandSession.h"


namespace orvalde {

std::optional<std::string> X11OnlyRefusal(std::string_view mode, const SessionEnvironment& environment) {
    const std::string needs = std::string(mode) + " draws into an X11 window";
    if (environment.qtPlatform.starts_with("wayland")) return needs + ", and QT_QPA_PLATFORM asks for Wayland";
    if (environment.display.empty() && !environment.waylandDisplay.empty())
        return needs + ", and this Wayland session has no X display (XWayland)";
    return std::nullopt;
}

}  // namespace orvalde
