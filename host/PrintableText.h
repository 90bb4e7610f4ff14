#pragma once

#include <string>
#include <string_view>

namespace orvalde {

// Text from the command line, the environment or a file as a message shows it: bytes other than
// printable ASCII (and the backslash itself) are written as \xNN, so the text can neither drive the
// terminal with escape sequences nor be cut short by a NUL.
std::string PrintableText(std::string_view text);

}  // namespace orvalde
