#include "platform/DesktopSettings.h"

#include "platform/RegularFile.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace orvalde {

namespace {

// A settings file of a few lines; anything larger is no settings file of ours.
constexpr uint64_t kMaxSettingsBytes = 16 * 1024;

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The raw value of key name in group Desktop of INI text; the last one given counts.
std::optional<std::string> IniValue(std::string_view text, std::string_view name) {
    std::optional<std::string> value;
    bool inDesktop = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            inDesktop = line == "[Desktop]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inDesktop || equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != name) continue;
        std::string_view raw = Trimmed(line.substr(equals + 1));
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
        value = std::string(raw);
    }
    return value;
}

const char* RefusalReason(const FileContents& file) {
    switch (file.result) {
        case FileRead::NotRegular: return "not a regular file";
        case FileRead::TooLarge: return "larger than a settings file can be";
        default: return file.reason.c_str();
    }
}

}  // namespace

std::string DesktopSettingsPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A relative value is invalid by the base-directory rules and is ignored.
    if (configHome != nullptr && configHome[0] == '/') {
        folder = configHome;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    return folder + "/Orvalde/Desktop.ini";
}

// Read as the fonts and meshes are: a FIFO, device or huge file there must not stall the close request.
DesktopValue ReadDesktopValue(const std::string& iniPath, const std::string& name) {
    const FileContents file = ReadRegularFile(iniPath, kMaxSettingsBytes);
    if (file.result == FileRead::Missing) return {};
    if (file.result != FileRead::Ok) {
        std::fprintf(stderr, "orvalde: %s ignored: %s\n", iniPath.c_str(), RefusalReason(file));
        return {};
    }
    const std::optional<std::string> value =
        IniValue({reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()}, name);
    if (!value) return {};
    bool integer = false;
    const long long number = QString::fromStdString(*value).toLongLong(&integer, 10);
    if (!integer) return {DesktopValue::Kind::OtherType, 0};
    return {DesktopValue::Kind::Integer, number};
}

}  // namespace orvalde
