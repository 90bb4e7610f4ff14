#include "app/MainWindow.h"
#include "app/ThreadSecondTimer.h"
#include "host/LaunchDispatch.h"
#include "platform/DisplayCheck.h"
#include "platform/QtPlatform.h"
#include "platform/SystemClock.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // The command line as the system gave it: QApplication removes options such as -style or -session.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const std::optional<std::string> missing = orvalde::MissingDisplay()) {
        if (orvalde::NeedsDisplay(orvalde::DispatchLaunch(arguments).mode)) {
            std::fprintf(stderr, "orvalde: %s\n", missing->c_str());
            return 1;
        }
        // A mode that shows nothing runs its course without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    orvalde::SystemClock clock;
    orvalde::QtPlatform platform(clock, arguments);
    orvalde::ThreadSecondTimer secondTimer(clock, application);
    orvalde::MainWindow window(platform, secondTimer);
    // The configuration dialog is wired in here once it exists; until then the request shows nothing.
    window.ScreenSaver1.OnPropertiesRequested = [] {};
    // The launch dispatch: after the stored layout is built, before start-up.
    window.ScreenSaver1.Loaded();
    window.Start();
    if (window.Ending()) return window.ExitStatus();
    window.show();
    return application.exec();
}
