#include "app/MainWindow.h"
#include "app/ThreadSecondTimer.h"
#include "platform/FrameReport.h"
#include "platform/QtPlatform.h"
#include "platform/SystemClock.h"

#include <QApplication>

int main(int argc, char** argv) {
    orvalde::FrameReport::StartupStep("main");
    QApplication application(argc, argv);
    orvalde::FrameReport::StartupStep("application");
    orvalde::SystemClock clock;
    orvalde::QtPlatform platform(clock, std::vector<std::string>(argv + 1, argv + argc));
    orvalde::ThreadSecondTimer secondTimer(clock, application);
    orvalde::MainWindow window(platform, secondTimer);
    orvalde::FrameReport::StartupStep("window");
    window.Start();
    orvalde::FrameReport::StartupStep("form-create");
    window.show();
    return application.exec();
}
