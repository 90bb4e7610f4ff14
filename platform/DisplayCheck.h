#pragma once

#include <optional>
#include <string>

namespace orvalde {

// Why no window can be shown: no X display to connect to. None when Qt is set to another platform
// (QT_QPA_PLATFORM), which then reports for itself.
std::optional<std::string> MissingDisplay();

}  // namespace orvalde
