// X server time: a 32-bit count of milliseconds that wraps every 49.7 days.
#include "platform/x11/ServerTime.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvalde {
namespace {

TEST(ServerTime, BeforeHoldsAcrossTheWrapInBothDirections) {
    struct Case { const char* name; std::uint32_t a; std::uint32_t b; bool before; };
    // The order follows from b - a taken modulo 2^32: 1 to 0x7fffffff means a comes first, while 0
    // and anything from 0x80000000 up do not. For example 0xfffffc18 lies 1000 below the wrap, so
    // 1000 is 2000 ms after it, although the plain number is smaller.
    const Case cases[] = {
        {"a millisecond later", 1000, 1001, true},
        {"a millisecond earlier", 1001, 1000, false},
        {"the same moment", 1000, 1000, false},
        {"just after the wrap", 0xffffffffu, 0, true},
        {"just before the wrap", 0, 0xffffffffu, false},
        {"a second across the wrap", 0xfffffc18u, 1000, true},
        {"a second back across the wrap", 1000, 0xfffffc18u, false},
        {"almost half the range later", 0, 0x7fffffffu, true},
        {"half the range later reads as earlier", 0, 0x80000000u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ServerTimeBefore(c.a, c.b), c.before);
    }
}

}  // namespace
}  // namespace orvalde
