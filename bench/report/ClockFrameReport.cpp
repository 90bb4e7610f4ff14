#include "app/FrameReportHook.h"
#include "app/RunningClock.h"
#include "bench/report/FrameReport.h"
#include "render/ViewerWindow.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <chrono>
#include <memory>
#include <optional>

namespace orvalde {

namespace {

void WatchFrames(RunningClock& clock, ViewerWindow& viewer, std::function<void()> done) {
    std::optional<FrameReport> report = FrameReport::FromEnvironment("orvalde");
    if (!report) return;
    viewer.OnStartupStep = &FrameReport::StartupStep;
    auto progressSeconds = std::make_shared<double>(0.0);
    clock.OnProgressTimed = [progressSeconds](double seconds) { *progressSeconds = seconds; };
    viewer.FrameRendered = [&viewer, progressSeconds, done = std::move(done),
                            report = *report](const FrameStats& stats) mutable {
        const auto finishStart = std::chrono::steady_clock::now();
        if (QOpenGLContext* context = QOpenGLContext::currentContext()) context->functions()->glFinish();
        const double finish = std::chrono::duration<double>(std::chrono::steady_clock::now() - finishStart).count();
        report.FrameCost(*progressSeconds, stats.walkSeconds, stats.submitSeconds, stats.presentSeconds + finish);
        report.FrameLoad(stats.triangles, stats.drawCalls);
        const double ratio = viewer.devicePixelRatio();
        if (report.FrameShown(qRound(viewer.width() * ratio), qRound(viewer.height() * ratio))) done();
    };
}

// Linked into the program, the report hooks itself in before main runs.
[[maybe_unused]] const bool kHooked = [] {
    ProgramFrameReportHooks().startupStep = &FrameReport::StartupStep;
    ProgramFrameReportHooks().watchFrames = &WatchFrames;
    ProgramFrameReportHooks().asked = [] { return FrameReport::FromEnvironment("orvalde").has_value(); };
    return true;
}();

}  // namespace

}  // namespace orvalde
