#pragma once

#include "platform/SaverScreens.h"
#include "platform/SaverWindowSystem.h"
#include "platform/x11/DeviceGrab.h"
#include "platform/x11/KeyboardHold.h"

#include <memory>
#include <vector>

namespace orvalde {

class ForeignWindow;
class StayOnTop;
class WindowKeeper;

// The saver's window on X11: full screen with black covers over the other screens, kept above every
// other window and made again when another client takes it away, the display's keyboard and pointer
// held, the cursor hidden, and the preview drawn inside another program's window. The X server fills
// the unpainted windows black.
class X11WindowSystem final : public SaverWindowSystem {
public:
    X11WindowSystem(UnpaintedWindow& window, bool viewerCoversIt);
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    void ShapeFullScreen() override;
    void HookKeyboard() override;
    void UnhookKeyboard() override { keyboardHooked_ = false; }
    bool KeyCounts(const QKeyEvent& event) const override { return keyboardHooked_ && !keyboard_.Dropped(event); }
    void ShowCursor(bool show) override;
    PreviewEmbedding EmbedInPreview(std::uint32_t windowId) override;
    bool Embedded() const override { return previewParent_ != nullptr; }
    bool HoldsTheSeat() const override { return true; }
    bool PacesFrames() const override { return false; }
    bool HoldsInput() const override { return keyboard_.Held() && pointer_.Held(); }
    void Shown() override;
    void Hidden() override;
    void RestoreWindow() override;
    void Close() override;

private:
    void FillPreview(int width, int height);
    void KeepOnScreen();
    std::vector<QWidget*> WindowsBottomFirst() const;

    UnpaintedWindow& window_;
    bool viewerCoversIt_;
    // Black top-most windows over every other screen while the saver runs.
    std::vector<std::unique_ptr<UnpaintedWindow>> covers_;
    // A black window under the saver's own, so the desktop stays hidden while that one is made again.
    std::unique_ptr<UnpaintedWindow> backstop_;
    bool restoring_ = false;
    std::unique_ptr<ForeignWindow> previewParent_;
    KeyboardHold keyboard_;
    DeviceGrab pointer_{DeviceGrab::Device::Pointer};
    bool keyboardHooked_ = false;
    std::unique_ptr<StayOnTop> onTop_;
    std::unique_ptr<WindowKeeper> keeper_;
    std::vector<std::unique_ptr<WindowKeeper>> coverKeepers_;

    // The black windows: the backstop first, then the covers of the other screens.
    std::vector<UnpaintedWindow*> BlackWindows() const;
    ProgramCursor cursor_;
};

}  // namespace orvalde
