#pragma once

#include <string>

namespace orvalde {

// The text of an error box: a full stop is added only when the message's last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace orvalde
