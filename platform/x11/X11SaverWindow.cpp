#include "platform/x11/X11SaverWindow.h"

#include "platform/SaverScreens.h"
#include "platform/UnpaintedWindow.h"
#include "platform/x11/ForeignWindow.h"
#include "platform/x11/X11Window.h"

#include <QWindow>

namespace orvalde {

X11SaverWindow::X11SaverWindow(UnpaintedWindow& window) : window_(window) {}

X11SaverWindow::~X11SaverWindow() = default;

void X11SaverWindow::ShapeFullScreen(bool unpainted) {
    covers_ = CoversOfOtherScreens(ShapeOverItsScreen(window_, unpainted), false);
}

void X11SaverWindow::HookKeyboard() {
    keyboardHooked_ = true;
    if (!window_.isVisible()) return;
    keyboard_.Hold(window_);
    keyboard_.DropKeysTypedUntilNow();
}

void X11SaverWindow::ShowCursor(bool show) { cursor_.Show(show); }

X11SaverWindow::PreviewEmbedding X11SaverWindow::EmbedInPreview(std::uint32_t windowId,
                                                                std::function<void()> onGone) {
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
    previewParent_->OnDestroyed = std::move(onGone);
    return PreviewEmbedding::Embedded;
}

void X11SaverWindow::FillPreview(int width, int height) { window_.setGeometry(0, 0, width, height); }

void X11SaverWindow::Shown() {
    for (const auto& cover : covers_) cover->show();
    // A cover's window is made after ours and so stacked above it; where monitors overlap (a laptop
    // mirrored on a projector) it would hide the clock.
    if (!covers_.empty()) window_.raise();
    if (keyboardHooked_) keyboard_.Hold(window_);
}

void X11SaverWindow::Hidden() {
    for (const auto& cover : covers_) cover->hide();
}

}  // namespace orvalde
