#include "host/LaunchDispatch.h"

#include "host/LaunchSwitch.h"

namespace orvalde {

std::uint32_t WindowHandleArgument(const std::string& text) {
    if (text.empty() || text.size() > 10) return 0;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value > UINT32_MAX ? 0 : static_cast<std::uint32_t>(value);
}

LaunchDispatch DispatchLaunch(const std::vector<std::string>& arguments) {
    const std::optional<char> letter = LaunchLetter(arguments);
    if (arguments.empty() || letter == 'C') return {LaunchMode::Configuration, 0};
    if (arguments.size() == 1) return {LaunchMode::ScreenSaver, 0};
    const std::uint32_t handle = WindowHandleArgument(arguments[1]);
    if (letter == 'A') return {LaunchMode::PasswordChange, handle};
    if (letter == 'P') return {LaunchMode::Preview, handle};
    return {LaunchMode::ScreenSaver, 0};
}

bool NeedsDisplay(LaunchMode mode) { return mode != LaunchMode::PasswordChange; }

}  // namespace orvalde
