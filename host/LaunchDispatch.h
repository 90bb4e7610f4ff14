#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvalde {

// Why the system started the program, as the screen-saver host reads it from the launch switch.
enum class LaunchMode { Configuration, ScreenSaver, PasswordChange, Preview };

// The host's choice for one command line; windowHandle is the second argument where the mode uses it.
struct LaunchDispatch {
    LaunchMode mode = LaunchMode::Configuration;
    std::uint32_t windowHandle = 0;
};

// Dispatch on the launch letter and the number of arguments (after the program name), in table order:
// none or C: configuration; one argument: screen saver; two or more with A: password change, with P:
// preview, otherwise screen saver.
LaunchDispatch DispatchLaunch(const std::vector<std::string>& arguments);

// A window handle written as a decimal integer; anything else, or a value beyond 32 bits, counts as 0.
std::uint32_t WindowHandleArgument(const std::string& text);

// Every mode but the password change shows a window.
bool NeedsDisplay(LaunchMode mode);

}  // namespace orvalde
