#include "app/HackMode.h"
#include "app/MainWindow.h"
#include "app/ThreadSecondTimer.h"
#include "platform/QtPlatform.h"
#include "platform/SystemClock.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Drawn into a window another program gives: before, and apart from, the launch switch.
    if (const std::optional<int> status = orvalde::RunHackModeIfAsked(argc, argv)) return *status;
    QApplication application(argc, argv);
    orvalde::SystemClock clock;
    orvalde::QtPlatform platform(clock, std::vector<std::string>(argv + 1, argv + argc));
    orvalde::ThreadSecondTimer secondTimer(clock, application);
    orvalde::MainWindow window(platform, secondTimer);
    window.Start();
    window.show();
    return application.exec();
}
