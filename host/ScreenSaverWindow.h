#pragma once

#include <cstdint>
#include <string>

namespace orvalde {

// The main window and the application as the screen-saver host shapes and ends them.
class ScreenSaverWindow {
public:
    virtual ~ScreenSaverWindow() = default;

    // Borderless and top-most, covering the whole screen it starts on; every other screen is blanked.
    virtual void ShapeFullScreen() = 0;
    // Key presses that produce a character run the close request, whichever window has the focus; the
    // display's keyboard is held for the program, and keys typed before the hook (while a check ran) are dropped.
    virtual void HookKeyboard() = 0;
    // Lets a box or prompt have the keys while it is up; no other program gets them meanwhile.
    virtual void UnhookKeyboard() = 0;
    // The mouse cursor over every window of the program.
    virtual void ShowCursor(bool show) = 0;
    // Becomes a borderless child of that window at (0, 0) with its size, without a cursor, following
    // its size and ending when it goes away; refused when the handle names no window, or the root window.
    enum class Preview { Embedded, NoWindow, RootWindow };
    virtual Preview EmbedInPreview(std::uint32_t windowHandle) = 0;
    virtual void Close() = 0;
    // Whether, full screen, it keeps the keys and the pointer from every other program, as X11 grabs do.
    // A Wayland client cannot: there its password prompt stops nobody from using the session.
    virtual bool HoldsTheSeat() const { return true; }
    // The program ends with this status when its message loop starts; a reason goes to standard error.
    virtual void TerminateApplication(int exitStatus, const std::string& reason) = 0;
};

}  // namespace orvalde
