#include "platform/DisplayCheck.h"

#include <QDir>
#include <QLibraryInfo>
#include <QString>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace orvalde {

namespace {

bool IsWaylandSession(const SessionEnvironment& session) {
    return !session.waylandDisplay.empty() || session.sessionType == "wayland";
}

std::string WaylandName(const SessionEnvironment& session) {
    return session.waylandDisplay.empty() ? "wayland-0" : session.waylandDisplay;
}

std::optional<std::string> MissingX11(const SessionEnvironment& session, const DisplayReach& reach) {
    if (session.display.empty()) return "no display: DISPLAY is not set";
    if (!reach.x11Connects) return "cannot open display " + session.display;
    return std::nullopt;
}

std::optional<std::string> MissingWayland(const SessionEnvironment& session, const DisplayReach& reach) {
    if (!reach.waylandConnects) return "cannot connect to the Wayland display " + WaylandName(session);
    if (!reach.waylandPlatformInstalled) return "Qt's Wayland platform is not installed (package qt6-wayland)";
    return std::nullopt;
}

// Qt looks for its platforms in its own plugin folder and in every folder of QT_PLUGIN_PATH.
bool WaylandPlatformInstalled() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    folders += qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        if (!QDir(folder + "/platforms").entryList({"libqwayland-*.so"}, QDir::Files).isEmpty()) return true;
    }
    return false;
}

bool WaylandConnects() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return false;
    wl_display_disconnect(display);
    return true;
}

bool X11Connects() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connects = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connects;
}

}  // namespace

DisplayChoice ChooseDisplay(const SessionEnvironment& session, const DisplayReach& reach) {
    const std::string& forced = session.qtPlatform;
    if (forced.starts_with("xcb")) return {"", MissingX11(session, reach)};
    if (forced.starts_with("wayland")) return {"", MissingWayland(session, reach)};
    // Any other platform the user names (offscreen, vnc, ...) reports for itself.
    if (!forced.empty()) return {"", std::nullopt};
    if (!IsWaylandSession(session)) {
        if (session.display.empty()) return {"xcb", "no display: neither WAYLAND_DISPLAY nor DISPLAY is set"};
        return {"xcb", MissingX11(session, reach)};
    }
    const std::optional<std::string> noWayland = MissingWayland(session, reach);
    if (!noWayland) return {"wayland", std::nullopt};
    if (reach.x11Connects && !session.display.empty()) return {"xcb", std::nullopt};
    const std::string noX11 = session.display.empty() ? "DISPLAY is not set for X11"
                                                      : "display " + session.display + " does not answer";
    return {"xcb", "no display: " + *noWayland + ", and " + noX11};
}

DisplayChoice ChooseSessionDisplay() {
    const SessionEnvironment session = ReadSessionEnvironment();
    DisplayReach reach;
    const bool wayland = session.qtPlatform.starts_with("wayland") || (session.qtPlatform.empty() && IsWaylandSession(session));
    if (wayland) {
        reach.waylandConnects = WaylandConnects();
        reach.waylandPlatformInstalled = WaylandPlatformInstalled();
    }
    if (!session.display.empty() && (!wayland || !reach.waylandConnects || !reach.waylandPlatformInstalled))
        reach.x11Connects = X11Connects();
    return ChooseDisplay(session, reach);
}

std::optional<std::string> MissingDisplay() { return ChooseSessionDisplay().missing; }

}  // namespace orvalde
