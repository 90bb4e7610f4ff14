#include "app/HackMode.h"

#include "app/ClockHack.h"
#include "host/HackOptions.h"
#include "host/PrintableText.h"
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

// How the hack ended: its exit status, or the stop signal that ended it.
struct HackEnd {
    int status = 0;
    int signal = 0;
};

HackEnd RunHack(const HackOptions& options, int& argc, char** argv) {
    PrepareOpenGlPlatform();
    QGuiApplication application(argc, argv);
    std::optional<std::uint32_t> target;
    if (!options.ownWindow) target = options.windowId.value_or(X11RootWindow());
    // Watched before it is looked up: a window destroyed in between is then either not found or seen
    // going, never missed. A pixmap has a geometry too, but is no window.
    std::unique_ptr<X11WindowWatcher> watcher;
    if (target) watcher = std::make_unique<X11WindowWatcher>(*target);
    if (target && (!watcher->Watching() || !X11IsWindow(*target) || !X11WindowGeometry(*target))) {
        std::fprintf(stderr, "orvalde: there is no window 0x%x to draw into\n", *target);
        return {1, 0};
    }
    if (const std::optional<std::string> missing = MissingOpenGl()) {
        std::fprintf(stderr, "orvalde: %s\n", missing->c_str());
        return {1, 0};
    }
    ClockHack hack(options, target, std::move(watcher));
    HackEnd end;
    StopSignals stop([&end](int signal) {
        end.signal = signal;
        QCoreApplication::exit(0);
    });
    if (!hack.Start()) return {1, 0};
    end.status = application.exec();
    KeepLibrariesForLeakReports();
    return end;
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
        std::fprintf(stderr, "orvalde: hack mode: %s\n", PrintableText(*missing).c_str());
        return 1;
    }
    StartNoSessionBus();
    // Cleaned up first, then ended as the hacks end: a daemon that sent SIGTERM sees death by SIGTERM.
    const HackEnd end = RunHack(launch.options, argc, argv);
    if (end.signal != 0) DieBySignal(end.signal);
    return end.status;
}

}  // namespace orvalde
