#include "tools/snapshot/SnapshotRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvalde {
namespace {

TEST(SnapshotReplay, TicksAtWholeSecondsAndFramesAtEvenSharesTickFirst) {
    struct Case {
        const char* name;
        double frameTime;
        int frames;
        std::vector<std::pair<double, bool>> steps;  // time, is a tick
    };
    const Case cases[] = {
        {"frames at frame time 0 all run at 0", 0.0, 3, {{0, false}, {0, false}, {0, false}}},
        {"one frame before the first second", 0.5, 1, {{0.5, false}}},
        {"a tick and a frame at the same second: the tick first", 2.0, 2, {{1, true}, {1, false}, {2, true}, {2, false}}},
        {"frames between ticks", 2.5, 2, {{1, true}, {1.25, false}, {2, true}, {2.5, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = ReplaySteps(c.frameTime, c.frames);
        EXPECT_EQ(steps.size(), c.steps.size());
        for (size_t i = 0; i < std::min(steps.size(), c.steps.size()); ++i) {
            EXPECT_DOUBLE_EQ(steps[i].time, c.steps[i].first);
            EXPECT_EQ(steps[i].isTick, c.steps[i].second);
        }
    }
}

TEST(SnapshotOptions, ReadsEveryOptionAndRefusesWhatItCannotUse) {
    std::string error;
    const auto options = ParseSnapshotOptions({"--at", "2024-02-29T23:59:59", "--frame-time", "90.5", "--frames", "3",
                                               "--size", "1920x1080", "--png", "a.png", "--dump", "-"},
                                              error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(*options->at, "2024-02-29T23:59:59");
    EXPECT_DOUBLE_EQ(options->frameTime, 90.5);
    EXPECT_EQ(options->frames, 3);
    EXPECT_EQ(options->width, 1920);
    EXPECT_EQ(options->height, 1080);
    EXPECT_EQ(*options->dump, "-");

    struct Refused { std::vector<std::string> arguments; const char* error; };
    const Refused refused[] = {
        {{"--dump", "-", "--frames", "0"}, "--frames"},
        {{"--dump", "-", "--frame-time", "-1"}, "--frame-time"},
        {{"--dump", "-", "--size", "800"}, "--size"},
        {{"--dump", "-", "--size", "0x600"}, "--size"},
        {{"--dump", "-", "--at", "2024-02-29"}, "--at"},
        {{"--dump", "-", "--bogus", "1"}, "unknown option --bogus"},
        {{"--dump", "-", "--bogus"}, "unknown option --bogus"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"--dump"}, "missing value after --dump"},
        {{"--frames", "2"}, "nothing to write"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        error.clear();
        EXPECT_FALSE(ParseSnapshotOptions(c.arguments, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace orvalde
