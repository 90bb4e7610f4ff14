#pragma once

#include <functional>

namespace orvalde {

class RunningClock;
class ViewerWindow;

// Where the start-up benchmark's report (bench/report/, linked into the program) attaches: it fills these
// in before main runs. Left empty, nothing is timed and nothing written.
struct FrameReportHooks {
    // Start-up has reached a step: "main", "application", "opengl-check", "window", "form-create".
    void (*startupStep)(const char* step) = nullptr;
    // Times every frame of the clock in the viewer, finishing each before it counts; done runs once the
    // asked-for frames have run.
    void (*watchFrames)(RunningClock& clock, ViewerWindow& viewer, std::function<void()> done) = nullptr;
    // Whether the report is asked for in this run.
    bool (*asked)() = nullptr;
};
FrameReportHooks& ProgramFrameReportHooks();

// What the program calls; each does nothing unless the report is linked in and asked for
// (ORVALDE_REPORT_FIRST_FRAME).
void ReportStartupStep(const char* step);
void ReportFramesIfAsked(RunningClock& clock, ViewerWindow& viewer, std::function<void()> done);
// The locker, whose clock another process draws, ends when that one says the report is done.
bool FramesReportAsked();

}  // namespace orvalde
