#pragma once

#include "platform/SaverScreens.h"
#include "platform/SaverWindowSystem.h"

#include <memory>
#include <vector>

namespace orvalde {

class KeysToSaver;
class ShortcutsInhibitor;

// The saver's main window on a Wayland compositor: full screen on its output and a black full-screen
// cover on every other, the compositor's shortcuts inhibited while it has the keys, the cursor hidden.
// A client cannot grab the seat there: keys typed while a cover has the focus count as typed on the
// saver's window. It has no other program's window to draw into.
class WaylandSaverWindow final : public SaverWindowSystem {
public:
    explicit WaylandSaverWindow(UnpaintedWindow& window);
    ~WaylandSaverWindow() override;
    WaylandSaverWindow(const WaylandSaverWindow&) = delete;
    WaylandSaverWindow& operator=(const WaylandSaverWindow&) = delete;

    void ShapeFullScreen(bool unpainted) override;
    void HookKeyboard() override;
    void UnhookKeyboard() override {}
    bool KeyDropped(const QKeyEvent&) const override { return false; }
    void ShowCursor(bool show) override;
    PreviewEmbedding EmbedInPreview(std::uint32_t, std::function<void()>) override { return PreviewEmbedding::NoWindow; }
    bool Embedded() const override { return false; }
    bool HoldsTheSeat() const override { return false; }
    bool PacesFrames() const override { return true; }
    void Shown() override;
    void Hidden() override;

private:
    UnpaintedWindow& window_;
    // Declared before the covers, so that it outlives them.
    std::unique_ptr<KeysToSaver> keysToSaver_;
    std::vector<std::unique_ptr<UnpaintedWindow>> covers_;
    std::vector<std::unique_ptr<ShortcutsInhibitor>> shortcutsInhibitors_;
    ProgramCursor cursor_;
};

}  // namespace orvalde
