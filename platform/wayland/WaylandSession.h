#pragma once

#include "platform/SessionEnvironment.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvalde {

// Why a mode that draws into an X11 window (the preview, hack mode) cannot run here: Qt is told to use
// Wayland, or the session is Wayland without an X display (XWayland). None when X11 is at hand.
std::optional<std::string> X11OnlyRefusal(std::string_view mode, const SessionEnvironment& environment);

}  // namespace orvalde
