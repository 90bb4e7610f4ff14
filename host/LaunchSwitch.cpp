#include "host/LaunchSwitch.h"

namespace orvalde {

std::optional<char> LaunchLetter(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().size() < 2) return std::nullopt;
    const char c = arguments.front()[1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSceneMode(const std::vector<std::string>& arguments) { return LaunchLetter(arguments) == 'S'; }

}  // namespace orvalde
