#include "platform/DisplayCheck.h"

#include <gtest/gtest.h>

namespace orvalde {
namespace {

TEST(DisplayCheck, AWaylandSessionRunsNativelyWhereQtCanAndOtherwiseOnX11) {
    // Qt's platform from the session; empty where the user's QT_QPA_PLATFORM decides or no display answers.
    struct Case {
        const char* name;
        SessionEnvironment session;  // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE
        DisplayReach reach;          // Wayland platform installed, Wayland answers, X11 answers
        const char* platform;
        const char* missing;         // the start of the message, or nullptr for none
    };
    const Case cases[] = {
        {"X11 session", {"", ":0", "", "x11"}, {true, false, true}, "xcb", nullptr},
        {"Wayland session", {"", "", "wayland-1", "wayland"}, {true, true, false}, "wayland", nullptr},
        {"sway started from a console", {"", "", "wayland-1", "tty"}, {true, true, false}, "wayland", nullptr},
        {"Wayland session with XWayland", {"", ":0", "wayland-1", "wayland"}, {true, true, true}, "wayland", nullptr},
        {"the session type alone", {"", "", "", "wayland"}, {true, true, false}, "wayland", nullptr},
        {"no Wayland platform, XWayland", {"", ":0", "wayland-1", "wayland"}, {false, true, true}, "xcb", nullptr},
        {"no Wayland platform, no XWayland", {"", "", "wayland-1", "wayland"}, {false, true, false}, "xcb",
         "no display: Qt's Wayland platform is not installed (package qt6-wayland), and DISPLAY is not set"},
        {"compositor gone, no XWayland", {"", "", "wayland-1", "wayland"}, {true, false, false}, "xcb",
         "no display: cannot connect to the Wayland display wayland-1, and DISPLAY is not set"},
        {"compositor gone, XWayland gone", {"", ":0", "wayland-1", "wayland"}, {true, false, false}, "xcb",
         "no display: cannot connect to the Wayland display wayland-1, and display :0 does not answer"},
        {"no session at all", {"", "", "", ""}, {true, false, false}, "xcb",
         "no display: neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {"X server gone", {"", ":5", "", "x11"}, {true, false, false}, "xcb", "cannot open display :5"},
        {"user asks for X11 in a Wayland session", {"xcb", ":0", "wayland-1", "wayland"}, {true, true, true}, "", nullptr},
        {"user asks for X11 without one", {"xcb", "", "wayland-1", "wayland"}, {true, true, false}, "",
         "no display: DISPLAY is not set"},
        {"user asks for Wayland without a compositor", {"wayland", ":0", "", "x11"}, {true, false, true}, "",
         "cannot connect to the Wayland display wayland-0"},
        {"user asks for another platform", {"offscreen", "", "", ""}, {false, false, false}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DisplayChoice choice = ChooseDisplay(c.session, c.reach);
        EXPECT_EQ(choice.qtPlatform, c.platform);
        EXPECT_EQ(choice.missing.has_value(), c.missing != nullptr);
        if (choice.missing && c.missing) {
            EXPECT_EQ(choice.missing->rfind(c.missing, 0), 0u) << *choice.missing;
            EXPECT_EQ(choice.missing->find('\n'), std::string::npos) << "one line";
        }
    }
}

}  // namespace
}  // namespace orvalde
