#pragma once

#include <optional>

namespace orvalde {

// The clock drawn for the locker of /s, when the command line is "--draw-for-locker PID": the scene-mode
// start-up, frames, orbit and zoom, in the window the locker names on standard input, with the pointer
// input it hands on there. It ends with the locker. Returns the exit status then, none otherwise.
std::optional<int> RunDrawingForLockerIfAsked(int& argc, char** argv);

}  // namespace orvalde
