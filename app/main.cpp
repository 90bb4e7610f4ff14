#include "app/DrawingForLocker.h"
#include "app/ErrorReport.h"
#include "app/FrameReportHook.h"
#include "app/HackMode.h"
#include "app/Locker.h"
#include "app/MainWindow.h"
#include "app/ThreadSecondTimer.h"
#include "host/CommandLine.h"
#include "host/LaunchDispatch.h"
#include "host/LaunchSwitch.h"
#include "host/TFormConfig.h"
#include "platform/DisplayCheck.h"
#include "platform/HeapReuse.h"
#include "platform/KeepLibraries.h"
#include "platform/QtPlatform.h"
#include "platform/SessionBus.h"
#include "platform/StopSignals.h"
#include "platform/SystemClock.h"
#include "platform/wayland/WaylandSession.h"
#include "render/OpenGlCheck.h"

#include <QApplication>

#include <cctype>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    orvalde::ReportStartupStep("main");
    orvalde::KeepFreedHeapForReuse();
    // The clock drawn for the locker of /s, in a process of its own.
    if (const std::optional<int> status = orvalde::RunDrawingForLockerIfAsked(argc, argv)) return *status;
    // The command line as the system gave it: QApplication removes options such as -style or -session.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    switch (orvalde::ReadCommandLineRequest(arguments)) {
    case orvalde::CommandLineRequest::Usage: std::fputs(orvalde::UsageText().c_str(), stdout); return 0;
    case orvalde::CommandLineRequest::Version: std::printf("orvalde %s\n", orvalde::ProgramVersion().c_str()); return 0;
    case orvalde::CommandLineRequest::Run: break;
    }
    // Drawn into a window another program gives: before, and apart from, the launch switch.
    if (const std::optional<int> status = orvalde::RunHackModeIfAsked(argc, argv)) return *status;
    if (const std::optional<std::string> unknown = orvalde::FirstUnknownLongOption(arguments)) {
        std::fprintf(stderr, "orvalde: unknown option %s (try --help)\n", unknown->c_str());
        return 2;
    }
    if (orvalde::DispatchLaunch(arguments).mode == orvalde::LaunchMode::Preview) {
        if (const auto refusal = orvalde::X11OnlyRefusal("the preview", orvalde::ReadSessionEnvironment())) {
            std::fprintf(stderr, "orvalde: %s\n", refusal->c_str());
            return 1;
        }
        // The window id is an X11 id, whatever platform the desktop session would pick for Qt.
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    }
    if (const std::optional<std::string> missing = orvalde::MissingDisplay()) {
        if (orvalde::NeedsDisplay(orvalde::DispatchLaunch(arguments).mode)) {
            std::fprintf(stderr, "orvalde: %s\n", missing->c_str());
            return 1;
        }
        // A mode that shows nothing runs its course without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    orvalde::StartNoSessionBus();
    QApplication application(argc, argv);
    orvalde::ReportStartupStep("application");
    orvalde::SystemClock clock;
    orvalde::QtPlatform platform(clock, arguments);
    if (orvalde::RunsAsLocker(arguments)) {
        const int status = orvalde::RunLocker(platform);
        orvalde::KeepLibrariesForLeakReports();
        return status;
    }
    // Told once, before any full-screen window hides the box, rather than by a black screen.
    if (orvalde::IsSceneMode(arguments) && orvalde::DispatchLaunch(arguments).mode == orvalde::LaunchMode::ScreenSaver) {
        if (std::optional<std::string> missing = orvalde::MissingOpenGl33()) {
            missing->front() = static_cast<char>(std::toupper(static_cast<unsigned char>(missing->front())));
            platform.ShowError(orvalde::ErrorBoxText(*missing));
            return 1;
        }
        orvalde::ReportStartupStep("opengl-check");
    }
    orvalde::ThreadSecondTimer secondTimer(clock, application);
    orvalde::MainWindow window(platform, secondTimer);
    orvalde::ReportStartupStep("window");
    window.ScreenSaver1.OnPropertiesRequested = [&platform] {
        orvalde::TFormConfig FormConfig(platform);
        FormConfig.exec();
    };
    // The launch dispatch: after the stored layout is built, before start-up.
    window.ScreenSaver1.Loaded();
    window.Start();
    orvalde::ReportStartupStep("form-create");
    if (window.Ending()) return window.ExitStatus();
    window.show();
    // The idle manager ends a saver it started with SIGTERM: a close as on a key, with status 0.
    orvalde::StopSignals stop([] { QCoreApplication::quit(); });
    const int status = application.exec();
    orvalde::KeepLibrariesForLeakReports();
    return status;
}
