#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QKeyEvent;

namespace orvalde {

class UnpaintedWindow;

// The saver's window as the screen-saver host shapes, holds and ends it, and as the window tells it what
// befalls it. One strategy per window system does the window system's part (platform/x11/X11WindowSystem,
// platform/wayland/WaylandWindowSystem); MakeSaverWindowSystem picks it for the window.
class SaverWindowSystem {
public:
    virtual ~SaverWindowSystem() = default;

    // Borderless and top-most over the whole screen the window starts on, every other screen covered in black.
    virtual void ShapeFullScreen() = 0;
    // Hooked, a key press counts for the close request unless it was typed before the hook, while the
    // program was busy elsewhere. On X11 the display's keyboard is also held for the window whenever it
    // is shown while hooked, and the hold stays when unhooked, so that a prompt over the saver gets the
    // keys through it. A Wayland client holds nothing: the compositor's shortcuts are inhibited instead.
    virtual void HookKeyboard() = 0;
    virtual void UnhookKeyboard() = 0;
    virtual bool KeyCounts(const QKeyEvent& event) const = 0;
    // The mouse cursor over every window of the program.
    virtual void ShowCursor(bool show) = 0;
    // A borderless child at (0, 0) of the window another program names by its id, without a cursor and
    // following its size; the program ends when that window goes away. Refused when the id names no
    // window, or the whole screen (a window no key closes would cover it).
    enum class PreviewEmbedding { Embedded, NoWindow, WholeScreen };
    virtual PreviewEmbedding EmbedInPreview(std::uint32_t windowId) = 0;
    // Inside another program's window: the window's native window must go before that one.
    virtual bool Embedded() const = 0;
    // Whether, full screen, it keeps the keys and the pointer from every other program, as X11 grabs do.
    // A Wayland client cannot: there its password prompt stops nobody from using the session.
    virtual bool HoldsTheSeat() const = 0;
    // Whether the compositor tells when it can show the next frame (Wayland's frame callbacks).
    virtual bool PacesFrames() const = 0;
    // The window has been shown or is being hidden: the covers follow it, a keyboard hold is asked again.
    virtual void Shown() = 0;
    virtual void Hidden() = 0;
    virtual void Close() = 0;

    // The program ends with this status: at once inside its message loop, else when the loop would
    // start, which it then does not enter. A reason goes to standard error.
    virtual void TerminateApplication(int exitStatus, const std::string& reason);
    bool Ending() const { return ending_; }
    int ExitStatus() const { return exitStatus_; }

private:
    bool ending_ = false;
    int exitStatus_ = 0;
};

// The strategy for the window system the application runs on. Full screen, the window keeps no picture of
// itself when viewerCoversIt: the clock's viewer covers all of it from the first frame.
std::unique_ptr<SaverWindowSystem> MakeSaverWindowSystem(UnpaintedWindow& window, bool viewerCoversIt);

}  // namespace orvalde
