#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvalde {

// What a snapshot replays, read from the command line.
struct SnapshotOptions {
    std::optional<std::string> at;  // YYYY-MM-DDTHH:MM:SS, local time
    double frameTime = 0.0;
    int frames = 1;
    int width = 800;
    int height = 600;
    std::optional<std::string> png;
    std::optional<std::string> dump;  // a file, or "-" for standard output
    std::optional<std::string> input;  // an input script: a file, or "-" for standard input
};

// Reads the options; on a bad argument returns nothing and sets error.
std::optional<SnapshotOptions> ParseSnapshotOptions(const std::vector<std::string>& arguments, std::string& error);

// One step of the replay: a one-second tick or a frame, at a moment of monotonic time.
struct ReplayStep {
    double time = 0.0;
    bool isTick = false;
};

// Ticks at every whole second up to the frame time and frames at T*k/N, in time order, a tick before a
// frame at the same moment. At a frame time of 0 the N frames all run at 0, each with no time passed.
std::vector<ReplayStep> ReplaySteps(double frameTime, int frames);

}  // namespace orvalde
