#pragma once

#include "platform/wayland/WaylandSession.h"

#include <optional>
#include <string>

namespace orvalde {

// What the session offers: Qt's Wayland platform installed, and which displays answer.
struct DisplayReach {
    bool waylandPlatformInstalled = false;
    bool waylandConnects = false;
    bool x11Connects = false;
};

// The window system the program's windows go to, or why no window can be shown.
struct DisplayChoice {
    // The Qt platform to load; empty where the user's QT_QPA_PLATFORM names one of its own.
    std::string qtPlatform;
    std::optional<std::string> missing;
};

// A Wayland session (WAYLAND_DISPLAY, or XDG_SESSION_TYPE=wayland) runs natively where Qt's Wayland
// platform is installed and the compositor answers; otherwise X11 (XWayland included). A platform the
// user names in QT_QPA_PLATFORM is kept and checked.
DisplayChoice ChooseDisplay(const SessionEnvironment& session, const DisplayReach& reach);

// The choice for this process's session, trying the displays it names.
DisplayChoice ChooseSessionDisplay();

// Why no window can be shown in this session; none when one can.
std::optional<std::string> MissingDisplay();

}  // namespace orvalde
