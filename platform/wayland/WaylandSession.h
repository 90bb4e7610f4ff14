#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvalde {

// Whether Qt runs as a client of a Wayland compositor (not of an X server, XWayland's included).
bool OnWayland();

// The environment that decides which window system Qt connects to.
struct SessionEnvironment {
    std::string qtPlatform;      // QT_QPA_PLATFORM
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE
};
SessionEnvironment ReadSessionEnvironment();

// Why a mode that draws into an X11 window (the preview, hack mode) cannot run here: Qt is told to use
// Wayland, or the session is Wayland without an X display (XWayland). None when X11 is at hand.
std::optional<std::string> X11OnlyRefusal(std::string_view mode, const SessionEnvironment& environment);

}  // namespace orvalde
