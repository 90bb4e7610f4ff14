#pragma once

#include <optional>

namespace orvalde {

// Runs the clock as a screen-saver hack, drawn into a window another program gives it, when the
// command line or XSCREENSAVER_WINDOW asks for that: returns the exit status then, none otherwise.
std::optional<int> RunHackModeIfAsked(int& argc, char** argv);

}  // namespace orvalde
