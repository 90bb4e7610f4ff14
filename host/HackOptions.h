#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvalde {

// How the clock runs as an XScreenSaver-style hack: drawn into a window someone else owns.
struct HackOptions {
    // The window to draw into; none means the screen's root window, or a window of its own.
    std::optional<std::uint32_t> windowId;
    // Neither --root nor a window id was given: the clock runs in a top-level window of its own.
    bool ownWindow = false;
    // Draws the frame rate in a corner.
    bool showFrameRate = false;
    // Pause after every frame, as XScreenSaver's GL hacks ship; 0 runs frames back to back.
    int delayMicroseconds = 20000;
};

// What the command line and XSCREENSAVER_WINDOW ask for.
struct HackLaunch {
    // False: not a hack; the launch switch decides as usual.
    bool hackMode = false;
    // Non-empty: a one-line reason the arguments cannot be used; the program ends with status 2.
    std::string error;
    HackOptions options;
};

// Hack mode is asked for by any hack option (--root, --window-id ID in hex 0x... or decimal, --delay,
// --fps; each also with one dash) or a set XSCREENSAVER_WINDOW (passed in as xscreensaverWindow); every
// argument is then read as a hack option. A window id given on the command line wins over the
// environment, which wins over --root; with none of them the clock gets a window of its own.
HackLaunch ReadHackLaunch(const std::vector<std::string>& arguments,
                          const std::optional<std::string>& xscreensaverWindow);

// An X window id written as 0x... hex or decimal; none unless it is a whole nonzero 32-bit number.
std::optional<std::uint32_t> ParseWindowId(const std::string& text);

}  // namespace orvalde
