#include "app/Locker.h"

#include "app/DrawingProcess.h"
#include "app/ErrorReport.h"
#include "app/FrameReportHook.h"
#include "app/LockerWindow.h"
#include "host/LaunchDispatch.h"
#include "host/LaunchSwitch.h"
#include "platform/QtPlatform.h"
#include "platform/wayland/WaylandSession.h"

#include <QApplication>

#include <cctype>

namespace orvalde {

bool RunsAsLocker(const std::vector<std::string>& arguments) {
    return IsSceneMode(arguments) && DispatchLaunch(arguments).mode == LaunchMode::ScreenSaver && !OnWayland();
}

int RunLocker(QtPlatform& platform, const bool& stopped) {
    DrawingProcess drawing;
    ReportStartupStep("drawing-started");
    // Told once, before any full-screen window hides the box, rather than by a black screen.
    if (std::optional<std::string> missing = drawing.WaitForOpenGl()) {
        if (!missing->empty()) missing->front() = static_cast<char>(std::toupper(static_cast<unsigned char>(missing->front())));
        platform.ShowError(ErrorBoxText(*missing));
        return 1;
    }
    drawing.OnBox = [&platform](const BoxToShow& box) {
        if (box.error) {
            platform.ShowError(box.text);
        } else {
            platform.ShowMessage(box.text);
        }
    };
    // The start-up benchmark's run ends once its frames are drawn.
    if (FramesReportAsked()) drawing.OnFramesReported = [] { QCoreApplication::quit(); };
    LockerWindow window(platform, drawing);
    ReportStartupStep("window");
    window.ScreenSaver1.Loaded();
    if (window.Ending()) return window.ExitStatus();
    if (stopped) return 0;
    window.show();
    const int status = QApplication::exec();
    drawing.End();
    return status;
}

}  // namespace orvalde
