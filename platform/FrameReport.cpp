#include "platform/FrameReport.h"

#include "platform/ProcessClock.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace orvalde {

FrameReport::FrameReport(std::string name, int framesToRun) : name_(std::move(name)), framesToRun_(framesToRun) {}

std::optional<FrameReport> FrameReport::FromEnvironment(std::string name) {
    const char* report = std::getenv("ORVALDE_REPORT_FIRST_FRAME");
    if (report == nullptr || *report == '\0' || std::string(report) == "0") return std::nullopt;
    const char* frames = std::getenv("ORVALDE_EXIT_AFTER_FRAMES");
    const int framesToRun = frames != nullptr ? std::atoi(frames) : 0;
    return FrameReport(std::move(name), framesToRun > 0 ? framesToRun : 0);
}

void FrameReport::StartupStep(const char* what) {
    static const bool asked = [] {
        const char* report = std::getenv("ORVALDE_REPORT_FIRST_FRAME");
        return report != nullptr && *report != '\0' && std::string(report) != "0";
    }();
    if (asked) std::fprintf(stderr, "orvalde: step %s %.4f\n", what, SecondsSinceProcessStart());
}

bool FrameReport::FrameShown(int widthPx, int heightPx) {
    if (complete_) return false;
    if (framesRun_ < 0) {
        const double seconds = SecondsSinceProcessStart();
        firstFrame_ = std::chrono::steady_clock::now();
        framesRun_ = 0;
        std::fprintf(stderr, "%s: first-frame-seconds %.4f\n", name_.c_str(), seconds);
        std::fprintf(stderr, "%s: size %dx%d\n", name_.c_str(), widthPx, heightPx);
        complete_ = framesToRun_ == 0;
        return complete_;
    }
    if (++framesRun_ < framesToRun_) return false;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - firstFrame_;
    std::fprintf(stderr, "%s: frames-per-second %.2f over %d frames at %dx%d\n", name_.c_str(),
                 framesRun_ / elapsed.count(), framesRun_, widthPx, heightPx);
    complete_ = true;
    return true;
}

}  // namespace orvalde
