#include "bench/report/FrameReport.h"

#include "platform/ProcessClock.h"

#include <algorithm>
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

void FrameReport::FrameCost(double progress, double walk, double submit, double present) {
    if (framesRun_ < 0 || complete_) return;
    costs_.push_back({progress, walk, submit, present});
}

void FrameReport::FrameLoad(uint64_t triangles, uint32_t drawCalls) {
    triangles_ = triangles;
    drawCalls_ = drawCalls;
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
    if (!costs_.empty()) {
        std::array<double, 4> medians{};
        for (size_t part = 0; part < medians.size(); ++part) {
            std::vector<double> values;
            for (const auto& cost : costs_) values.push_back(cost[part]);
            std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
            medians[part] = values[values.size() / 2] * 1000.0;
        }
        std::fprintf(stderr, "%s: frame-cost-ms progress %.4f walk %.4f submit %.4f present %.4f\n", name_.c_str(),
                     medians[0], medians[1], medians[2], medians[3]);
    }
    if (drawCalls_ > 0) {
        std::fprintf(stderr, "%s: frame-load triangles %llu draw-calls %u\n", name_.c_str(),
                     static_cast<unsigned long long>(triangles_), drawCalls_);
    }
    complete_ = true;
    return true;
}

}  // namespace orvalde
