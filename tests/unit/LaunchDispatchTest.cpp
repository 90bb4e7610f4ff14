#include "host/LaunchDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalde {
namespace {

std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
    return text.empty() ? "(none)" : text;
}

TEST(LaunchDispatch, EveryRowOfTheTable) {
    using enum LaunchMode;
    struct Case { std::vector<std::string> arguments; LaunchMode mode; std::uint32_t handle; };
    const Case cases[] = {
        {{}, Configuration, 0},
        {{"/c"}, Configuration, 0},
        {{"/c:5678"}, Configuration, 0},
        {{"/C", "99"}, Configuration, 0},
        {{"-c", "1", "2"}, Configuration, 0},
        {{"/s"}, ScreenSaver, 0},
        {{"/S", "0"}, ScreenSaver, 0},
        {{"-s"}, ScreenSaver, 0},
        {{"s"}, ScreenSaver, 0},
        {{"x"}, ScreenSaver, 0},
        {{""}, ScreenSaver, 0},
        {{"/p"}, ScreenSaver, 0},
        {{"/a"}, ScreenSaver, 0},
        {{"/p", "1234"}, Preview, 1234},
        {{"/P", "77", "extra"}, Preview, 77},
        {{"/p", "abc"}, Preview, 0},
        {{"/a", "1234"}, PasswordChange, 1234},
        {{"-A", "x1"}, PasswordChange, 0},
        {{"/x", "5"}, ScreenSaver, 0},
        {{"x", "5"}, ScreenSaver, 0},
        // Options Qt would take for itself are ours: the letter of -style is S.
        {{"-style", "fusion"}, ScreenSaver, 0},
        {{"-session", "abc"}, ScreenSaver, 0},
        {{"-platform", "offscreen"}, Preview, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const LaunchDispatch launch = DispatchLaunch(c.arguments);
        EXPECT_EQ(launch.mode, c.mode);
        EXPECT_EQ(launch.windowHandle, c.handle);
    }
}

TEST(LaunchDispatch, AWindowHandleIsADecimalIntegerOrZero) {
    struct Case { const char* text; std::uint32_t handle; };
    const Case cases[] = {
        {"0", 0},          {"1234", 1234}, {"0012", 12},        {"4294967295", 4294967295u},
        {"4294967296", 0}, {"", 0},        {"abc", 0},          {"12ab", 0},
        {"-5", 0},         {"+5", 0},      {" 5", 0},           {"0x1a", 0},
        {"1e3", 0},        {"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WindowHandleArgument(c.text), c.handle);
    }
}

}  // namespace
}  // namespace orvalde
