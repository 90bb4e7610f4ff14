// Hack mode on the command line and in XSCREENSAVER_WINDOW: when it applies, which window, which options.
#include "host/HackOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace orvalde {
namespace {

constexpr std::uint32_t kRoot = 0;  // the table's mark for "the root window"
constexpr std::uint32_t kOwn = 1;   // and for "a window of its own" (no row gives window 1)
constexpr int kDefaultDelay = 20000;

struct HackCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> environment;
    bool hackMode;
    const char* errorMentions;  // nullptr when the arguments are good
    std::uint32_t window;
    bool fps;
    int delay;
};

const HackCase kHackCases[] = {
    {"no arguments is the configuration dialog", {}, std::nullopt, false, nullptr, kRoot, false, kDefaultDelay},
    {"a launch switch is not a hack", {"/s"}, std::nullopt, false, nullptr, kRoot, false, kDefaultDelay},
    {"--fps alone runs in a window of its own", {"--fps"}, std::nullopt, true, nullptr, kOwn, true, kDefaultDelay},
    {"-delay alone too", {"-delay", "0"}, std::nullopt, true, nullptr, kOwn, false, 0},
    {"-window asks for a window of its own", {"-window"}, std::nullopt, true, nullptr, kOwn, false, kDefaultDelay},
    {"--window too", {"--window", "--fps"}, std::nullopt, true, nullptr, kOwn, true, kDefaultDelay},
    {"-window after -root wins", {"-root", "-window"}, std::nullopt, true, nullptr, kOwn, false, kDefaultDelay},
    {"-root after -window wins", {"-window", "-root"}, std::nullopt, true, nullptr, kRoot, false, kDefaultDelay},
    {"a window id wins over -window", {"-window", "-window-id", "0x600"}, std::nullopt, true, nullptr, 0x600, false,
     kDefaultDelay},
    {"-window takes no value", {"-window=1"}, std::nullopt, true, "--window", kRoot, false, kDefaultDelay},
    {"a launch switch beside a hack option", {"/s", "--fps"}, std::nullopt, true, "/s", kRoot, false, kDefaultDelay},
    {"an empty environment value is unset", {"/s"}, "", false, nullptr, kRoot, false, kDefaultDelay},
    {"--root draws on the root window", {"--root"}, std::nullopt, true, nullptr, kRoot, false, kDefaultDelay},
    {"old single-dash -root", {"-root"}, std::nullopt, true, nullptr, kRoot, false, kDefaultDelay},
    {"hex window id", {"--window-id", "0x4a0000b"}, std::nullopt, true, nullptr, 0x4a0000b, false, kDefaultDelay},
    {"decimal window id", {"-window-id", "77594635"}, std::nullopt, true, nullptr, 77594635, false, kDefaultDelay},
    {"window id after an equals sign", {"--window-id=0X1F"}, std::nullopt, true, nullptr, 31, false, kDefaultDelay},
    {"largest window id", {"--window-id", "0xffffffff"}, std::nullopt, true, nullptr, 0xffffffffu, false, kDefaultDelay},
    {"a window id wins over --root", {"--root", "--window-id", "0x200"}, std::nullopt, true, nullptr, 0x200, false, kDefaultDelay},
    {"the environment alone asks for hack mode", {}, "0x3c00007", true, nullptr, 0x3c00007, false, kDefaultDelay},
    {"the environment wins over the root window", {"--root"}, "62914567", true, nullptr, 62914567, false, kDefaultDelay},
    {"the command line wins over the environment", {"--window-id", "0x500"}, "0x3c00007", true, nullptr, 0x500, false, kDefaultDelay},
    {"frame rate and delay", {"--root", "--fps", "-delay", "20000"}, std::nullopt, true, nullptr, kRoot, true, 20000},
    {"delay after an equals sign", {"--delay=0", "-root"}, std::nullopt, true, nullptr, kRoot, false, 0},
    {"negative delay", {"--root", "--delay", "-5"}, std::nullopt, true, "--delay", kRoot, false, kDefaultDelay},
    {"delay that is not a number", {"--root", "--delay", "fast"}, std::nullopt, true, "--delay", kRoot, false, kDefaultDelay},
    {"delay beyond an int", {"--root", "--delay", "3000000000"}, std::nullopt, true, "--delay", kRoot, false, kDefaultDelay},
    {"delay of ten seconds", {"--root", "--delay", "10000000"}, std::nullopt, true, nullptr, kRoot, false, 10000000},
    {"delay past ten seconds", {"--root", "--delay", "10000001"}, std::nullopt, true, "--delay", kRoot, false, kDefaultDelay},
    {"delay a step below the largest int", {"--root", "--delay", "2147483147"}, std::nullopt, true, "--delay", kRoot,
     false, kDefaultDelay},
    {"delay without a value", {"--root", "--delay"}, std::nullopt, true, "--delay", kRoot, false, kDefaultDelay},
    {"window id without a value", {"--window-id"}, std::nullopt, true, "--window-id", kRoot, false, kDefaultDelay},
    {"window id zero", {"--window-id", "0"}, std::nullopt, true, "--window-id", kRoot, false, kDefaultDelay},
    {"bare 0x", {"--window-id", "0x"}, std::nullopt, true, "--window-id", kRoot, false, kDefaultDelay},
    {"window id with trailing letters", {"--window-id", "12ab"}, std::nullopt, true, "--window-id", kRoot, false, kDefaultDelay},
    {"window id beyond 32 bits", {"--window-id", "0x100000000"}, std::nullopt, true, "--window-id", kRoot, false, kDefaultDelay},
    {"negative window id", {"--window-id", "-3"}, std::nullopt, true, "--window-id", kRoot, false, kDefaultDelay},
    {"unknown option in hack mode", {"--root", "--wireframe"}, std::nullopt, true, "--wireframe", kRoot, false, kDefaultDelay},
    {"a launch switch in hack mode", {"/s"}, "0x3c00007", true, "/s", kRoot, false, kDefaultDelay},
    {"--fps takes no value", {"--root", "--fps=1"}, std::nullopt, true, "--fps", kRoot, false, kDefaultDelay},
    {"a bad environment value", {"--root"}, "window", true, "XSCREENSAVER_WINDOW", kRoot, false, kDefaultDelay},
};

TEST(HackOptions, CommandLineAndEnvironmentTable) {
    for (const HackCase& c : kHackCases) {
        SCOPED_TRACE(c.name);
        const HackLaunch launch = ReadHackLaunch(c.arguments, c.environment);
        EXPECT_EQ(launch.hackMode, c.hackMode);
        if (c.errorMentions != nullptr) {
            EXPECT_NE(launch.error.find(c.errorMentions), std::string::npos) << launch.error;
            EXPECT_EQ(launch.error.find('\n'), std::string::npos) << "one line";
            continue;
        }
        EXPECT_EQ(launch.error, "");
        EXPECT_EQ(launch.options.ownWindow ? kOwn : launch.options.windowId.value_or(kRoot), c.window);
        EXPECT_EQ(launch.options.showFrameRate, c.fps);
        EXPECT_EQ(launch.options.delayMicroseconds, c.delay);
    }
}

// An argument or variable quoted in a message is shown with its control bytes escaped, so it can
// neither drive the terminal nor cut the message short.
TEST(HackOptions, AQuotedArgumentOrVariableIsShownEscaped) {
    struct Case { const char* name; std::vector<std::string> arguments; std::optional<std::string> environment; };
    const Case cases[] = {
        {"a stray argument", {"--root", "\x1b]0;owned\x07"}, std::nullopt},
        {"an unknown option", {"--root", "--\x1b[2J"}, std::nullopt},
        {"an option with a value it does not take", {"--root", "--\x1b[2J=1"}, std::nullopt},
        {"a window id", {"--window-id", "\x1b[2J"}, std::nullopt},
        {"a delay", {"--root", "--delay", "\x1b[2J"}, std::nullopt},
        {"the environment", {"--root"}, "\x1b[2J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = ReadHackLaunch(c.arguments, c.environment).error;
        EXPECT_NE(error.find("\\x1b"), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace orvalde
