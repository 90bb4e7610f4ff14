#pragma once

#include "platform/DialogOverSaver.h"
#include "platform/SaverScreens.h"
#include "platform/SaverWindowSystem.h"

#include <memory>
#include <vector>

namespace orvalde {

class KeysToSaver;
class ShortcutsInhibitor;

// The saver's window on a Wayland compositor: full screen on its output and a black full-screen cover on
// every other, the compositor's shortcuts inhibited while it has the keys, the cursor hidden. A client
// cannot grab the seat there: keys typed while a cover has the focus count as typed on the saver's
// window, and a dialog over the saver takes the keys of every window of the program. It has no other
// program's window to draw into.
class WaylandWindowSystem final : public SaverWindowSystem {
public:
    WaylandWindowSystem(UnpaintedWindow& window, bool viewerCoversIt);
    ~WaylandWindowSystem() override;
    WaylandWindowSystem(const WaylandWindowSystem&) = delete;
    WaylandWindowSystem& operator=(const WaylandWindowSystem&) = delete;

    void ShapeFullScreen() override;
    void HookKeyboard() override;
    void UnhookKeyboard() override { keyboardHooked_ = false; }
    bool KeyCounts(const QKeyEvent&) const override { return keyboardHooked_; }
    void ShowCursor(bool show) override;
    PreviewEmbedding EmbedInPreview(std::uint32_t) override { return PreviewEmbedding::NoWindow; }
    bool Embedded() const override { return false; }
    bool HoldsTheSeat() const override { return false; }
    bool PacesFrames() const override { return true; }
    bool HoldsInput() const override { return true; }
    void RestoreWindow() override {}
    void Shown() override;
    void Hidden() override;
    void Close() override;

private:
    UnpaintedWindow& window_;
    bool viewerCoversIt_;
    DialogsOverSaver dialogs_;
    // Declared before the covers, so that it outlives them.
    std::unique_ptr<KeysToSaver> keysToSaver_;
    std::vector<std::unique_ptr<UnpaintedWindow>> covers_;
    std::vector<std::unique_ptr<ShortcutsInhibitor>> shortcutsInhibitors_;
    bool keyboardHooked_ = false;
    ProgramCursor cursor_;
};

}  // namespace orvalde
