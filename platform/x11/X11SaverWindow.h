#pragma once

#include "platform/SaverScreens.h"
#include "platform/SaverWindowSystem.h"
#include "platform/x11/KeyboardGrab.h"

#include <memory>
#include <vector>

namespace orvalde {

class ForeignWindow;

// The saver's main window on X11: full screen with black covers over the other screens, the display's
// keyboard held, the cursor hidden, and the preview drawn inside another program's window.
class X11SaverWindow final : public SaverWindowSystem {
public:
    explicit X11SaverWindow(UnpaintedWindow& window);
    ~X11SaverWindow() override;
    X11SaverWindow(const X11SaverWindow&) = delete;
    X11SaverWindow& operator=(const X11SaverWindow&) = delete;

    void ShapeFullScreen(bool unpainted) override;
    void HookKeyboard() override;
    void UnhookKeyboard() override { keyboardHooked_ = false; }
    bool KeyDropped(const QKeyEvent& event) const override { return keyboard_.Dropped(event); }
    void ShowCursor(bool show) override;
    PreviewEmbedding EmbedInPreview(std::uint32_t windowId, std::function<void()> onGone) override;
    bool Embedded() const override { return previewParent_ != nullptr; }
    bool HoldsTheSeat() const override { return true; }
    bool PacesFrames() const override { return false; }
    void Shown() override;
    void Hidden() override;

private:
    void FillPreview(int width, int height);

    UnpaintedWindow& window_;
    // Black top-most windows over every other screen while the saver runs.
    std::vector<std::unique_ptr<UnpaintedWindow>> covers_;
    std::unique_ptr<ForeignWindow> previewParent_;
    KeyboardHold keyboard_;
    bool keyboardHooked_ = false;
    ProgramCursor cursor_;
};

}  // namespace orvalde
