#include "platform/x11/StayOnTop.h"

#include <gtest/gtest.h>

namespace orvalde {
namespace {

TEST(StayOnTop, OnlyAShownWindowOfAnotherClientAboveOursCoversThem) {
    const StackedWindow ours{true, true};
    const StackedWindow shown{false, true};
    const StackedWindow unmapped{false, false};
    struct Case { const char* name; std::vector<StackedWindow> bottomToTop; bool covered; };
    const Case cases[] = {
        {"ours on top", {shown, shown, ours}, false},
        {"another window mapped over ours", {ours, shown}, true},
        {"over the saver, below its prompt", {ours, shown, ours}, true},
        {"an unmapped window above ours", {ours, unmapped}, false},
        {"none of ours shown", {shown, shown}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CoveredByAnother(c.bottomToTop), c.covered);
    }
}

}  // namespace
}  // namespace orvalde
