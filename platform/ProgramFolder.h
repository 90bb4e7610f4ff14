#pragma once

#include <string>

namespace orvalde {

// The full path of the running program file, as the system reports it.
std::string RunningProgramPath();

// The folder holding the running program file, with a trailing separator.
std::string RunningProgramFolder();

// The caption of message boxes: the program file's name up to its first dot, the first character as
// it is and every later letter in lower case.
std::string ApplicationTitle(const std::string& programPath);

}  // namespace orvalde
