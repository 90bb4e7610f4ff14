#include "platform/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace orvalde {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// D-Bus finds the session bus at $XDG_RUNTIME_DIR/bus before it thinks of starting one.
bool UserBusSocket() {
    if (!Set("XDG_RUNTIME_DIR")) return false;
    const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
    struct stat info {};
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

void StartNoSessionBus() {
    if (Set("DBUS_SESSION_BUS_ADDRESS") || Set("AT_SPI_BUS_ADDRESS") || UserBusSocket()) return;
    // An address of no known transport: the bridge's connection fails at once, and nothing is started.
    setenv("AT_SPI_BUS_ADDRESS", "none:", 1);
}

}  // namespace orvalde
