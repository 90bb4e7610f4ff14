#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvalde {

// The longest pause --delay accepts: ten seconds between frames is a still picture already.
constexpr int kMaxDelayMicroseconds = 10'000'000;

// How the clock runs as an XScreenSaver-style hack: drawn into a window someone else owns.
struct HackOptions {
    // The window to draw into; none means the screen's root window.
    std::optional<std::uint32_t> windowId;
    // Draws the frame rate in a corner.
    bool showFrameRate = false;
    // Pause after every frame; 0 runs frames back to back.
    int delayMicroseconds = 0;
};

// What the command line and XSCREENSAVER_WINDOW ask for.
struct HackLaunch {
    // False: not a hack; the launch switch decides as usual.
    bool hackMode = false;
    // Non-empty: a one-line reason the arguments cannot be used; the program ends with status 2.
    std::string error;
    HackOptions options;
};

// Hack mode is asked for by --root/-root, --window-id/-window-id ID (hex 0x... or decimal) or a set
// XSCREENSAVER_WINDOW (passed in as xscreensaverWindow); every argument is then read as a hack option.
// A window id given on the command line wins over the environment, which wins over the root window.
HackLaunch ReadHackLaunch(const std::vector<std::string>& arguments,
                          const std::optional<std::string>& xscreensaverWindow);

// An X window id written as 0x... hex or decimal; none unless it is a whole nonzero 32-bit number.
std::optional<std::uint32_t> ParseWindowId(const std::string& text);

}  // namespace orvalde
