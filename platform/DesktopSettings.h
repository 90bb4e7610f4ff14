#pragma once

#include <string>

namespace orvalde {

// One value of the user's desktop settings as the host reads it: missing, an integer, or of another type.
struct DesktopValue {
    enum class Kind { Missing, Integer, OtherType };
    Kind kind = Kind::Missing;
    long long integer = 0;
};

// The user's desktop settings file: Orvalde/Desktop.ini in $XDG_CONFIG_HOME, by default ~/.config.
std::string DesktopSettingsPath();

// Reads key name of group Desktop from an INI file; a missing file reads as a missing value, and so does
// anything that is no regular file of a few KiB, with one line on standard error.
DesktopValue ReadDesktopValue(const std::string& iniPath, const std::string& name);

}  // namespace orvalde
