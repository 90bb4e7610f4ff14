#pragma once

#include <cstdint>
#include <functional>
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
    // Whether the keys and the pointer are the saver's alone now: on X11, both grabs are held (another
    // program may hold one for a while); a window system that grabs nothing has nothing to wait for.
    virtual bool HoldsInput() const = 0;
    // The window has been shown or is being hidden: the covers follow it, a keyboard hold is asked again.
    virtual void Shown() = 0;
    virtual void Hidden() = 0;
    // Another client unmapped or destroyed the full-screen window: OnWindowLost decides, and
    // RestoreWindow shows it again, made anew where it was destroyed, held and on top.
    std::function<void()> OnWindowLost;
    virtual void RestoreWindow() = 0;
    // Closes the window; a close that does not come this way (a window manager's, another client's
    // request) is the close request's to decide.
    virtual void Close() = 0;
    bool Closing() const { return closing_; }

    // The program ends with this status: at once inside its message loop, else when the loop would
    // start, which it then does not enter. A reason goes to standard error.
    virtual void TerminateApplication(int exitStatus, const std::string& reason);
    bool Ending() const { return ending_; }
    int ExitStatus() const { return exitStatus_; }

protected:
    void MarkClosing() { closing_ = true; }

private:
    bool closing_ = false;
    bool ending_ = false;
    int exitStatus_ = 0;
};

// The strategy for the window system the application runs on. Full screen, the window keeps no picture of
// itself when viewerCoversIt: the clock's viewer covers all of it from the first frame.
std::unique_ptr<SaverWindowSystem> MakeSaverWindowSystem(UnpaintedWindow& window, bool viewerCoversIt);

}  // namespace orvalde
