#include "platform/x11/ServerTime.h"

#include <gtest/gtest.h>

namespace orvalde {
namespace {

// A key typed just after the X server's millisecond count wraps (every 49 days) still comes after the hook.
TEST(ServerTime, OrderHoldsAcrossTheWrapOfTheMillisecondCount) {
    struct Case { const char* name; std::uint32_t a; std::uint32_t b; bool before; };
    const Case cases[] = {
        {"earlier", 1000, 2000, true},
        {"later", 2000, 1000, false},
        {"the same moment", 5000, 5000, false},
        {"just before the wrap, then just after it", 0xfffffff0u, 0x10, true},
        {"just after the wrap, then just before it", 0x10, 0xfffffff0u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ServerTimeBefore(c.a, c.b), c.before);
    }
}

}  // namespace
}  // namespace orvalde
