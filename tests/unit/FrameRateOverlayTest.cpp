#include "app/FrameRateOverlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvalde {
namespace {

TEST(FrameRateOverlay, ShowsTheFramesOfTheLastFullSecondOrMore) {
    struct Case { const char* name; std::vector<double> shownAt; const char* text; };
    const Case cases[] = {
        {"nothing before a second has passed", {10.0, 10.5, 10.9}, "FPS: 0.0"},
        {"sixty frames in a second", [] {
             std::vector<double> t;
             for (int i = 0; i <= 60; ++i) t.push_back(5.0 + i / 60.0);
             return t;
         }(), "FPS: 60.0"},
        {"a stall: two frames two seconds apart", {3.0, 5.0}, "FPS: 0.5"},
        {"counted afresh from the frame that closed the last second", {0.0, 1.0, 1.25, 1.5, 1.75, 2.0}, "FPS: 4.0"},
        {"kept until the next second is full", {0.0, 0.5, 1.0, 1.5}, "FPS: 2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRateMeter meter;
        for (const double t : c.shownAt) meter.FrameShown(t);
        EXPECT_EQ(FrameRateText(meter.Rate()), c.text);
    }
}

TEST(FrameRateOverlay, TheTextGrowsWithTheDesktopsFontResolutionFromEighteenPixels) {
    struct Case { double dpi; int pixels; };
    const Case cases[] = {{96, 18}, {72, 18}, {144, 27}, {192, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(FrameRateFontPixels(c.dpi), c.pixels);
    }
}

}  // namespace
}  // namespace orvalde
