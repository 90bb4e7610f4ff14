#pragma once

#include <string>

namespace orvalde {

// One value of the user's desktop settings as the host reads it: missing, an integer, of another type,
// or not to be known because the settings file is there but cannot be read as settings.
struct DesktopValue {
    enum class Kind { Missing, Integer, OtherType, Unreadable };
    Kind kind = Kind::Missing;
    long long integer = 0;
    // Unreadable: the file and why, e.g. "/home/ada/.config/Orvalde/Desktop.ini: not a regular file".
    std::string reason;
};

// The user's desktop settings file: Orvalde/Desktop.ini in $XDG_CONFIG_HOME, by default ~/.config.
std::string DesktopSettingsPath();

// Reads key name of group Desktop from an INI file, group and key in any case, as the registry reads
// them; the last value given counts. A missing file reads as a missing value. A file that is there but
// is no regular file of at most 16 KiB of UTF-8 text (a BOM is skipped) made of groups, "key=value"
// lines, comments and blank lines reads as Unreadable, with the reason.
DesktopValue ReadDesktopValue(const std::string& iniPath, const std::string& name);

}  // namespace orvalde
