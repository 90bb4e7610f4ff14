#include "app/FrameReportHook.h"

namespace orvalde {

FrameReportHooks& ProgramFrameReportHooks() {
    static FrameReportHooks hooks;
    return hooks;
}

void ReportStartupStep(const char* step) {
    if (ProgramFrameReportHooks().startupStep) ProgramFrameReportHooks().startupStep(step);
}

void ReportFramesIfAsked(RunningClock& clock, ViewerWindow& viewer, std::function<void()> done) {
    if (ProgramFrameReportHooks().watchFrames) ProgramFrameReportHooks().watchFrames(clock, viewer, std::move(done));
}

bool FramesReportAsked() { return ProgramFrameReportHooks().asked != nullptr && ProgramFrameReportHooks().asked(); }

}  // namespace orvalde
