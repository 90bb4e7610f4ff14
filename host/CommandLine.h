#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvalde {

// What the command line asks for before any screen-saver mode or hack starts.
enum class CommandLineRequest { Run, Usage, Version };

// --help, -help or -h anywhere asks for the usage text, --version or -version for the version; otherwise
// the program runs.
CommandLineRequest ReadCommandLineRequest(const std::vector<std::string>& arguments);

// The first argument beginning with "--": no screen-saver machinery passes one as a launch switch, so
// outside hack mode it is an option the program does not know.
std::optional<std::string> FirstUnknownLongOption(const std::vector<std::string>& arguments);

// The text --help prints: launch switches, hack options and the environment the program reads.
std::string UsageText();

// The version the program was built as, e.g. "0.1".
std::string ProgramVersion();

}  // namespace orvalde
