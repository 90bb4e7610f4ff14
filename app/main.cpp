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
#include "host/PrintableText.h"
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
#include <QDialog>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the program's event loop, and the dialog and boxes open before it runs, which
// QCoreApplication::exit does not reach. Not quit(): it first closes every window, and a preview's
// window, another program's, never closes, so the preview would run on.
void EndEveryEventLoop() {
    QCoreApplication::exit(0);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog != nullptr && dialog->isVisible()) dialog->reject();
    }
}

}  // namespace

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
        std::fprintf(stderr, "orvalde: unknown option %s (try --help)\n", orvalde::PrintableText(*unknown).c_str());
        return 2;
    }
    if (orvalde::DispatchLaunch(arguments).mode == orvalde::LaunchMode::Preview) {
        if (const auto refusal = orvalde::X11OnlyRefusal("the preview", orvalde::ReadSessionEnvironment())) {
            std::fprintf(stderr, "orvalde: %s\n", orvalde::PrintableText(*refusal).c_str());
            return 1;
        }
        // The window id is an X11 id, whatever platform the desktop session would pick for Qt.
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    }
    const orvalde::DisplayChoice display = orvalde::ChooseSessionDisplay();
    std::string qtPlatform = display.qtPlatform;
    if (display.missing) {
        if (orvalde::NeedsDisplay(orvalde::DispatchLaunch(arguments).mode)) {
            std::fprintf(stderr, "orvalde: %s\n", orvalde::PrintableText(*display.missing).c_str());
            return 1;
        }
        // A mode that shows nothing runs its course without a display.
        qtPlatform = "offscreen";
    }
    orvalde::StartNoSessionBus();
    orvalde::PrepareOpenGlPlatform();
    // Told to Qt alone: the programs the saver starts (a browser for a link) choose for themselves.
    if (!qtPlatform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(qtPlatform));
    QApplication application(argc, argv);
    if (!qtPlatform.empty()) qunsetenv("QT_QPA_PLATFORM");
    // The idle manager ends a saver it started with SIGTERM: a close as on a key, with status 0, in
    // every mode and at any moment, the boxes and dialogs of start-up included.
    bool stopped = false;
    orvalde::StopSignals stop([&stopped](int) {
        stopped = true;
        EndEveryEventLoop();
    });
    orvalde::ReportStartupStep("application");
    orvalde::SystemClock clock;
    orvalde::QtPlatform platform(clock, arguments);
    if (orvalde::RunsAsLocker(arguments)) {
        const int status = orvalde::RunLocker(platform, stopped);
        orvalde::KeepLibrariesForLeakReports();
        return status;
    }
    // Told once, before any full-screen window hides the box, rather than by a black screen.
    if (orvalde::IsSceneMode(arguments) && orvalde::DispatchLaunch(arguments).mode == orvalde::LaunchMode::ScreenSaver) {
        if (std::optional<std::string> missing = orvalde::MissingOpenGl()) {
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
    if (stopped) return 0;
    window.show();
    const int status = application.exec();
    orvalde::KeepLibrariesForLeakReports();
    return status;
}
