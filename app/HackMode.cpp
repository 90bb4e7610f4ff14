#include "app/HackMode.h"

#include "app/ClockHack.h"
#include "host/HackOptions.h"
#include "platform/DisplayCheck.h"
#include "platform/KeepLibraries.h"
#include "platform/SessionBus.h"
#include "platform/StopSignals.h"
#include "platform/wayland/WaylandSession.h"
#include "platform/x11/X11Window.h"
#include "render/OpenGlCheck.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace orvalde {

namespace {

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<int> RunHackModeIfAsked(int& argc, char** argv) {
    const HackLaunch launch =
        ReadHackLaunch(std::vector<std::string>(argv + 1, argv + argc), Environment("XSCREENSAVER_WINDOW"));
    if (!launch.hackMode) return std::nullopt;
    if (!launch.error.empty()) {
        std::fprintf(stderr, "orvalde: %s\n", launch.error.c_str());
        return 2;
    }
    if (const std::optional<std::string> refusal = X11OnlyRefusal("hack mode", ReadSessionEnvironment())) {
        std::fprintf(stderr, "orvalde: %s\n", refusal->c_str());
        return 1;
    }
    // Window ids are X11 ids, whatever platform the desktop session would pick for Qt.
    qputenv("QT_QPA_PLATFORM", "xcb");
    DrawInDevicePixels();
    if (const std::optional<std::string> missing = MissingDisplay()) {
        std::fprintf(stderr, "orvalde: hack mode: %s\n", missing->c_str());
        return 1;
    }
    StartNoSessionBus();
    QGuiApplication application(argc, argv);
    std::optional<std::uint32_t> target;
    if (!launch.options.ownWindow) target = launch.options.windowId.value_or(X11RootWindow());
    // A pixmap has a geometry too, but is no window.
    if (target && (!X11IsWindow(*target) || !X11WindowGeometry(*target))) {
        std::fprintf(stderr, "orvalde: there is no window 0x%x to draw into\n", *target);
        return 1;
    }
    if (const std::optional<std::string> missing = MissingOpenGl33()) {
        std::fprintf(stderr, "orvalde: %s\n", missing->c_str());
        return 1;
    }
    ClockHack hack(launch.options, target);
    StopSignals stop([] { QGuiApplication::quit(); });
    if (!hack.Start()) return 1;
    const int status = application.exec();
    KeepLibrariesForLeakReports();
    return status;
}

}  // namespace orvalde
