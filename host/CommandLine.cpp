#include "host/CommandLine.h"

namespace orvalde {

CommandLineRequest ReadCommandLineRequest(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") return CommandLineRequest::Usage;
        if (argument == "--version") return CommandLineRequest::Version;
    }
    return CommandLineRequest::Run;
}

std::optional<std::string> FirstUnknownLongOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.rfind("--", 0) == 0) return argument;
    }
    return std::nullopt;
}

std::string UsageText() {
    return "usage: orvalde [SWITCH [WINDOW]]\n"
           "       orvalde [--root | --window-id ID] [--delay MICROSECONDS] [--fps]\n"
           "       orvalde --help | --version\n"
           "\n"
           "An animated, three-dimensional mechanical clock: a screen saver.\n"
           "\n"
           "Launch switches (the letter after / or -, in either case):\n"
           "  (none), /c      the settings dialog\n"
           "  /s              the clock full screen; a key that types a character ends it\n"
           "  /p WINDOW       the still picture inside the X window WINDOW (decimal)\n"
           "  /a              password change: nothing to do on this system\n"
           "  x, or any other full screen, showing only the still picture\n"
           "\n"
           "Hack options, as XScreenSaver and MATE run it (one dash will do too):\n"
           "  --root                draw on the whole screen\n"
           "  --window-id ID        draw into the X window ID (0x... or decimal)\n"
           "  --delay MICROSECONDS  wait after each frame (default 20000; 0: back to back)\n"
           "  --fps                 show the frame rate in a corner\n"
           "Without --root or --window-id the clock runs in a window of its own.\n"
           "\n"
           "Environment:\n"
           "  WAYLAND_DISPLAY       the Wayland display to show on, where Qt's Wayland\n"
           "                        platform is installed (qt6-wayland)\n"
           "  DISPLAY               the X display otherwise, and for /p and hack mode\n"
           "  XSCREENSAVER_WINDOW   the window to draw into as a hack, unless --window-id\n"
           "                        names one\n"
           "  XDG_CONFIG_HOME       holds Orvalde/Desktop.ini (default ~/.config), where\n"
           "                        ScreenSaveUsePassword=1 in [Desktop] makes /s ask for\n"
           "                        your password\n"
           "\n"
           "See orvalde(6).\n";
}

std::string ProgramVersion() { return ORVALDE_VERSION; }

}  // namespace orvalde
