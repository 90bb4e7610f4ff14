#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvalde {

// The second character of the first argument, upper-cased (ASCII letters only); none when it is shorter.
std::optional<char> LaunchLetter(const std::vector<std::string>& arguments);

// The clock is built and shown only when the launch letter is S ("/s", "-s", "/S").
bool IsSceneMode(const std::vector<std::string>& arguments);

}  // namespace orvalde
