#include "platform/x11/X11WindowSystem.h"

#include "platform/UnpaintedWindow.h"
#include "platform/x11/ForeignWindow.h"
#include "platform/x11/X11Window.h"

#include <QWindow>

namespace orvalde {

X11WindowSystem::X11WindowSystem(UnpaintedWindow& window, bool viewerCoversIt)
    : window_(window), viewerCoversIt_(viewerCoversIt) {}

X11WindowSystem::~X11WindowSystem() = default;

void X11WindowSystem::ShapeFullScreen() {
    const QScreen& screen = ShapeOverItsScreen(window_);
    if (viewerCoversIt_) window_.LeaveUnpainted();
    covers_ = CoversOfOtherScreens(screen);
    for (const auto& cover : covers_) cover->LeaveUnpainted();
}

void X11WindowSystem::HookKeyboard() {
    keyboardHooked_ = true;
    if (!window_.isVisible()) return;
    keyboard_.Hold(window_);
    keyboard_.DropKeysTypedUntilNow();
}

void X11WindowSystem::ShowCursor(bool show) { cursor_.Show(show); }

X11WindowSystem::PreviewEmbedding X11WindowSystem::EmbedInPreview(std::uint32_t windowId) {
    if (windowId == X11RootWindow()) return PreviewEmbedding::WholeScreen;
    previewParent_ = ForeignWindow::Find(windowId);
    if (!previewParent_) return PreviewEmbedding::NoWindow;
    // Override-redirect: a preview window that redirects its children's map and configure requests
    // to its owner (as xev does) would otherwise leave ours unmapped where it was created.
    window_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window_.setCursor(Qt::BlankCursor);
    FillPreview(previewParent_->Size().width(), previewParent_->Size().height());
    window_.winId();
    window_.windowHandle()->setParent(previewParent_->Window());
    previewParent_->OnResized = [this](QSize size) { FillPreview(size.width(), size.height()); };
    // Without its preview window the program has nothing left to draw into.
    previewParent_->OnDestroyed = [this] { TerminateApplication(0, {}); };
    return PreviewEmbedding::Embedded;
}

void X11WindowSystem::FillPreview(int width, int height) { window_.setGeometry(0, 0, width, height); }

// Black from the moment they are mapped, rather than what was on the screen before.
void X11WindowSystem::Shown() {
    if (window_.Unpainted()) X11FillBlack(std::uint32_t(window_.winId()));
    for (const auto& cover : covers_) {
        X11FillBlack(std::uint32_t(cover->winId()));
        cover->show();
    }
    // A cover's window is made after ours and so stacked above it; where monitors overlap (a laptop
    // mirrored on a projector) it would hide the clock.
    if (!covers_.empty()) window_.raise();
    if (keyboardHooked_) keyboard_.Hold(window_);
}

void X11WindowSystem::Hidden() {
    for (const auto& cover : covers_) cover->hide();
}

void X11WindowSystem::Close() { window_.close(); }

}  // namespace orvalde
