#pragma once

#include <string>

namespace orvalde {

// The environment that decides which window system Qt connects to.
struct SessionEnvironment {
    std::string qtPlatform;      // QT_QPA_PLATFORM
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE
};
SessionEnvironment ReadSessionEnvironment();

// Whether Qt runs as a client of a Wayland compositor (not of an X server, XWayland's included).
bool OnWayland();

}  // namespace orvalde
