#include "tools/snapshot/SnapshotRun.h"

#include "host/PrintableText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvalde {

namespace {

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool IsMoment(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool want = i == 4 || i == 7 ? c == '-' : i == 10 ? c == 'T' : i == 13 || i == 16 ? c == ':' : (c >= '0' && c <= '9');
        if (!want) return false;
    }
    return true;
}

bool IsSnapshotOption(const std::string& flag) {
    for (const char* known : {"--at", "--frame-time", "--frames", "--size", "--png", "--dump", "--input"}) {
        if (flag == known) return true;
    }
    return false;
}

}  // namespace

std::optional<SnapshotOptions> ParseSnapshotOptions(const std::vector<std::string>& arguments, std::string& error) {
    SnapshotOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (!IsSnapshotOption(flag)) {
            error = "unknown option " + PrintableText(flag);
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = "missing value after " + PrintableText(flag);
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (flag == "--at") {
            if (!IsMoment(value)) {
                error = "--at wants YYYY-MM-DDTHH:MM:SS, not " + PrintableText(value);
                return std::nullopt;
            }
            options.at = value;
        } else if (flag == "--frame-time") {
            char* end = nullptr;
            options.frameTime = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(options.frameTime) || options.frameTime < 0 ||
                options.frameTime > 1e7) {
                error = "--frame-time wants seconds from 0, not " + PrintableText(value);
                return std::nullopt;
            }
        } else if (flag == "--frames") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > 1000000) {
                error = "--frames wants a whole number from 1, not " + PrintableText(value);
                return std::nullopt;
            }
            options.frames = static_cast<int>(n);
        } else if (flag == "--size") {
            if (!ParseSize(value, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT, not " + PrintableText(value);
                return std::nullopt;
            }
        } else if (flag == "--png") {
            options.png = value;
        } else if (flag == "--dump") {
            options.dump = value;
        } else if (flag == "--input") {
            options.input = value;
        }
    }
    if (!options.png && !options.dump) {
        error = "nothing to write: give --png FILE and/or --dump FILE|-";
        return std::nullopt;
    }
    return options;
}

std::vector<ReplayStep> ReplaySteps(double frameTime, int frames) {
    std::vector<ReplayStep> steps;
    for (long s = 1; s <= static_cast<long>(std::floor(frameTime)); ++s) steps.push_back({double(s), true});
    for (int k = 1; k <= frames; ++k) steps.push_back({frameTime * k / frames, false});
    std::stable_sort(steps.begin(), steps.end(), [](const ReplayStep& a, const ReplayStep& b) {
        if (a.time != b.time) return a.time < b.time;
        return a.isTick && !b.isTick;
    });
    return steps;
}

}  // namespace orvalde
