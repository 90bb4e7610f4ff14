#include "platform/DesktopSettings.h"

#include "platform/RegularFile.h"

#include <QString>
#include <QStringDecoder>

#include <cstdlib>
#include <optional>
#include <string_view>

namespace orvalde {

namespace {

// A settings file of a few lines; anything larger is no settings file of ours.
constexpr uint64_t kMaxSettingsBytes = 16 * 1024;
constexpr std::string_view kUtf8Bom = "\xef\xbb\xbf";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// The raw value of key name in group Desktop of INI text, or why the text is no settings.
struct IniReading {
    std::optional<std::string> value;
    std::string refusal;
};

IniReading IniValue(std::string_view text, std::string_view name) {
    IniReading reading;
    bool inDesktop = false;
    for (long number = 1; !text.empty(); ++number) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            inDesktop = SameIgnoringCase(line, "[Desktop]");
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty()) {
            reading.refusal = "line " + std::to_string(number) + " is no setting";
            return reading;
        }
        if (!inDesktop || !SameIgnoringCase(Trimmed(line.substr(0, equals)), name)) continue;
        std::string_view raw = Trimmed(line.substr(equals + 1));
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
        reading.value = std::string(raw);
    }
    return reading;
}

// Why the bytes are no settings text, or nothing when they are.
std::optional<std::string> NotText(std::string_view bytes) {
    if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff")) return "UTF-16 text, not UTF-8";
    if (bytes.find('\0') != std::string_view::npos) return "it holds NUL bytes";
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (utf8.hasError()) return "not UTF-8 text";
    return std::nullopt;
}

std::string RefusalReason(const FileContents& file) {
    switch (file.result) {
        case FileRead::NotRegular: return "not a regular file";
        case FileRead::TooLarge: return "larger than 16 KiB";
        default: return file.reason;
    }
}

DesktopValue Unreadable(const std::string& iniPath, const std::string& why) {
    return {DesktopValue::Kind::Unreadable, 0, iniPath + ": " + why};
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
// What cannot be read must not turn the password off: only a file that is not there reads as no setting.
DesktopValue ReadDesktopValue(const std::string& iniPath, const std::string& name) {
    const FileContents file = ReadRegularFile(iniPath, kMaxSettingsBytes);
    if (file.result == FileRead::Missing) return {};
    if (file.result != FileRead::Ok) return Unreadable(iniPath, RefusalReason(file));
    std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    if (const std::optional<std::string> why = NotText(text)) return Unreadable(iniPath, *why);
    const IniReading reading = IniValue(text, name);
    if (!reading.refusal.empty()) return Unreadable(iniPath, reading.refusal);
    if (!reading.value) return {};
    bool integer = false;
    const long long number = QString::fromStdString(*reading.value).toLongLong(&integer, 10);
    if (!integer) return {DesktopValue::Kind::OtherType, 0, {}};
    return {DesktopValue::Kind::Integer, number, {}};
}

}  // namespace orvalde
