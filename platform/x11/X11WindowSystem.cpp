#include "platform/x11/X11WindowSystem.h"

#include "platform/UnpaintedWindow.h"
#include "platform/x11/ForeignWindow.h"
#include "platform/x11/StayOnTop.h"
#include "platform/x11/WindowKeeper.h"
#include "platform/x11/X11Window.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>

namespace orvalde {

X11WindowSystem::X11WindowSystem(UnpaintedWindow& window, bool viewerCoversIt)
    : window_(window), viewerCoversIt_(viewerCoversIt) {}

X11WindowSystem::~X11WindowSystem() = default;

void X11WindowSystem::ShapeFullScreen() {
    const QScreen& screen = ShapeOverItsScreen(window_);
    if (viewerCoversIt_) window_.LeaveUnpainted();
    covers_ = CoversOfOtherScreens(screen);
    for (const auto& cover : covers_) cover->LeaveUnpainted();
    KeepOnScreen();
}

// What another client unmaps or destroys is shown again; the saver's own window only as the host decides.
void X11WindowSystem::KeepOnScreen() {
    onTop_ = std::make_unique<StayOnTop>([this] { return WindowsBottomFirst(); });
    keeper_ = std::make_unique<WindowKeeper>(window_);
    keeper_->OnLost = [this](bool) {
        if (OnWindowLost) {
            OnWindowLost();
        } else {
            RestoreWindow();
        }
    };
    for (const auto& cover : covers_) {
        auto keeper = std::make_unique<WindowKeeper>(*cover);
        keeper->OnLost = [keeper = keeper.get(), cover = cover.get()](bool) {
            keeper->Restore();
            X11FillBlack(std::uint32_t(cover->winId()));
        };
        coverKeepers_.push_back(std::move(keeper));
    }
}

// The saver, its covers, then whatever box or prompt is up over them.
std::vector<QWidget*> X11WindowSystem::WindowsBottomFirst() const {
    std::vector<QWidget*> windows{&window_};
    for (const auto& cover : covers_) windows.push_back(cover.get());
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other->isVisible() && std::find(windows.begin(), windows.end(), other) == windows.end()) windows.push_back(other);
    }
    return windows;
}

void X11WindowSystem::HookKeyboard() {
    keyboardHooked_ = true;
    if (!window_.isVisible()) return;
    keyboard_.Hold(window_);
    pointer_.Hold(window_);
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
    if (keyboardHooked_) {
        keyboard_.Hold(window_);
        pointer_.Hold(window_);
    }
}

void X11WindowSystem::Hidden() {
    for (const auto& cover : covers_) cover->hide();
    keyboard_.Release();
    pointer_.Release();
}

void X11WindowSystem::RestoreWindow() {
    if (keeper_) keeper_->Restore();
}

void X11WindowSystem::Close() {
    MarkClosing();
    window_.close();
}

}  // namespace orvalde
