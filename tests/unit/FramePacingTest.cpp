#include "render/FramePacing.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvalde {
namespace {

TEST(FramePacing, AFrameStartsNoSoonerThanARefreshPeriodAfterThePreviousOne) {
    struct Case { const char* name; double since; double refreshHz; double wait; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"just drawn at 60 Hz", 0.0, 60.0, 1.0 / 60.0},
        {"drawn in 10 ms at 60 Hz", 0.010, 60.0, 1.0 / 60.0 - 0.010},
        {"a slow frame waits for nothing", 0.040, 60.0, 0.0},
        {"exactly a period", 1.0 / 60.0, 60.0, 0.0},
        {"144 Hz", 0.002, 144.0, 1.0 / 144.0 - 0.002},
        {"30 Hz", 0.0, 30.0, 1.0 / 30.0},
        {"no rate reported", 0.0, 0.0, 1.0 / 60.0},
        {"a rate not a number", 0.0, nan, 1.0 / 60.0},
        {"an implausibly slow rate", 0.0, 1.0, 1.0 / 60.0},
        {"an implausibly fast rate", 0.0, 100000.0, 1.0 / 60.0},
        {"a clock that went back", -5.0, 60.0, 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FrameWaitSeconds(c.since, c.refreshHz), c.wait, 1e-9);
    }
}

}  // namespace
}  // namespace orvalde
