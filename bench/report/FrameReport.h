#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvalde {

// The start-up benchmark's report on standard error, one "name: key value" line each:
// the seconds from process start to the first frame shown, then, when asked for, the frame rate
// over the next frames, after which the caller should quit.
class FrameReport {
public:
    // framesToRun 0 only reports the first frame.
    FrameReport(std::string name, int framesToRun);

    // Opt-in through the environment: ORVALDE_REPORT_FIRST_FRAME=1, and ORVALDE_EXIT_AFTER_FRAMES=N
    // to run N frames after the first; none when the first is not set.
    static std::optional<FrameReport> FromEnvironment(std::string name);

    // Call after every frame is shown and finished; true once, when the report is complete.
    bool FrameShown(int widthPx, int heightPx);
    // What a frame after the first cost, in seconds: the progress of every handler, the walk over the tree,
    // handing the draws to OpenGL, and presenting (the rasteriser finishing and the swap). The complete
    // report adds their medians in milliseconds: "name: frame-cost-ms progress P walk W submit S present R".
    void FrameCost(double progress, double walk, double submit, double present);
    // What the last frame drew; the complete report adds "name: frame-load triangles T draw-calls D".
    void FrameLoad(uint64_t triangles, uint32_t drawCalls);

    // With the report asked for, writes "name: step <what> <seconds since process start>"; else does nothing.
    static void StartupStep(const char* what);

private:
    std::string name_;
    int framesToRun_ = 0;
    int framesRun_ = -1;  // -1 until the first frame
    bool complete_ = false;
    std::chrono::steady_clock::time_point firstFrame_;
    std::vector<std::array<double, 4>> costs_;
    uint64_t triangles_ = 0;
    uint32_t drawCalls_ = 0;
};

}  // namespace orvalde
