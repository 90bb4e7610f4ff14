#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QKeyEvent;

namespace orvalde {

class UnpaintedWindow;

// What the saver's main window asks of the window system it runs on. One implementation per window
// system (platform/x11/X11SaverWindow, and siblings beside it), made for the window by MakeSaverWindowSystem.
class SaverWindowSystem {
public:
    virtual ~SaverWindowSystem() = default;

    // Borderless and top-most over the whole screen the window starts on, every other screen covered in
    // black. Unpainted, the window keeps no picture of itself: the clock's viewer covers it all.
    virtual void ShapeFullScreen(bool unpainted) = 0;
    // The display's keyboard is held for the window now, if it is shown, and whenever it is shown while
    // hooked; keys typed before the hook are dropped. Unhooked, the hold stays, so that a prompt over
    // the saver gets the keys through it.
    virtual void HookKeyboard() = 0;
    virtual void UnhookKeyboard() = 0;
    // A key typed before the last hook, while the program was busy elsewhere: it counts for nothing.
    virtual bool KeyDropped(const QKeyEvent& event) const = 0;
    // The mouse cursor over every window of the program.
    virtual void ShowCursor(bool show) = 0;
    // A borderless child at (0, 0) of the window another program names by its id, without a cursor and
    // following its size; onGone runs when that window goes away. Refused when the id names no window,
    // or the whole screen (a window no key closes would cover it).
    enum class PreviewEmbedding { Embedded, NoWindow, WholeScreen };
    virtual PreviewEmbedding EmbedInPreview(std::uint32_t windowId, std::function<void()> onGone) = 0;
    // Inside another program's window: the window's native window must go before that one.
    virtual bool Embedded() const = 0;
    // Whether, full screen, it keeps the keys and the pointer from every other program.
    virtual bool HoldsTheSeat() const = 0;
    // Whether the compositor tells when it can show the next frame (Wayland's frame callbacks).
    virtual bool PacesFrames() const = 0;
    // The window has been shown or is being hidden: the covers follow it, a keyboard grab is asked again.
    virtual void Shown() = 0;
    virtual void Hidden() = 0;
};

// The implementation for the window system the application runs on.
std::unique_ptr<SaverWindowSystem> MakeSaverWindowSystem(UnpaintedWindow& window);

}  // namespace orvalde
