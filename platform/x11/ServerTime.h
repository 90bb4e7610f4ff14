#pragma once

#include <cstdint>
#include <optional>

namespace orvalde {

// Whether X server time a comes before b; the 32-bit millisecond count wraps every 49 days.
bool ServerTimeBefore(std::uint32_t a, std::uint32_t b);

// The X server's time now; none when the display cannot be reached.
std::optional<std::uint32_t> ServerTimeNow();

}  // namespace orvalde
