#include "platform/wayland/WaylandSession.h"

#include <gtest/gtest.h>

namespace orvalde {
namespace {

TEST(WaylandSession, ModesThatDrawIntoAnX11WindowAreRefusedOnlyWhereNoX11IsAtHand) {
    struct Case { const char* name; SessionEnvironment environment; bool refused; };
    const Case cases[] = {
        {"X11 session", {"", ":0", "", ""}, false},
        {"Wayland session with XWayland", {"", ":0", "wayland-0", ""}, false},
        {"Qt told to use X11 under XWayland", {"xcb", ":0", "wayland-0", ""}, false},
        {"Wayland session without XWayland", {"", "", "wayland-0", ""}, true},
        {"Qt told to use Wayland", {"wayland", ":0", "wayland-0", ""}, true},
        {"Qt told to use Wayland with EGL", {"wayland-egl", ":0", "wayland-0", ""}, true},
        {"no display at all: the display check reports it", {"", "", "", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> refusal = X11OnlyRefusal("the preview", c.environment);
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_EQ(refusal->rfind("the preview draws into an X11 window", 0), 0u) << *refusal;
            EXPECT_EQ(refusal->find('\n'), std::string::npos) << "one line";
        }
    }
}

}  // namespace
}  // namespace orvalde
