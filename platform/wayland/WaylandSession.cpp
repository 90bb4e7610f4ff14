#include "platform/wayland/WaylandSession.h"

#include <QGuiApplication>

#include <cstdlib>

namespace orvalde {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

SessionEnvironment ReadSessionEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("XDG_SESSION_TYPE")};
}

std::optional<std::string> X11OnlyRefusal(std::string_view mode, const SessionEnvironment& environment) {
    const std::string needs = std::string(mode) + " draws into an X11 window";
    if (environment.qtPlatform.starts_with("wayland")) return needs + ", and QT_QPA_PLATFORM asks for Wayland";
    if (environment.display.empty() && !environment.waylandDisplay.empty())
        return needs + ", and this Wayland session has no X display (XWayland)";
    return std::nullopt;
}

}  // namespace orvalde
