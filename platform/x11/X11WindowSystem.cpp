#include "platform/x11/X11WindowSystem.h"

#include "platform/UnpaintedWindow.h"
#include "platform/x11/ForeignWindow.h"
#include "platform/x11/StayOnTop.h"
#include "platform/x11/WindowKeeper.h"
#include "platform/x11/X11Window.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace orvalde {

X11WindowSystem::X11WindowSystem(UnpaintedWindow& window, bool viewerCoversIt)
    : window_(window), viewerCoversIt_(viewerCoversIt) {}

X11WindowSystem::~X11WindowSystem() = default;

void X11WindowSystem::ShapeFullScreen() {
    QScreen& screen = ShapeOverItsScreen(window_);
    if (viewerCoversIt_) window_.LeaveUnpainted();
    covers_ = CoversOfOtherScreens(screen);
    backstop_ = CoverOf(screen);
    for (UnpaintedWindow* cover : BlackWindows()) cover->LeaveUnpainted();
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
    for (UnpaintedWindow* cover : BlackWindows()) {
        auto keeper = std::make_unique<WindowKeeper>(*cover);
        keeper->OnLost = [keeper = keeper.get(), cover](bool) {
            keeper->Restore();
            X11FillBlack(std::uint32_t(cover->winId()));
        };
        coverKeepers_.push_back(std::move(keeper));
    }
}

std::vector<UnpaintedWindow*> X11WindowSystem::BlackWindows() const {
    std::vector<UnpaintedWindow*> windows;
    if (backstop_) windows.push_back(backstop_.get());
    for (const auto& cover : covers_) windows.push_back(cover.get());
    return windows;
}

// The backstop, the covers, the saver, then whatever box or prompt is up over them.
std::vector<QWidget*> X11WindowSystem::WindowsBottomFirst() const {
    std::vector<QWidget*> windows;
    if (backstop_) windows.push_back(backstop_.get());
    // The covers below the clock: where monitors overlap (a laptop mirrored on a projector), the clock shows.
    for (const auto& cover : covers_) windows.push_back(cover.get());
    windows.push_back(&window_);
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

// Black from the moment they are mapped, rather than what was on the screen before. The backstop is
// mapped before the saver's window, which the window system maps after this, so it lies below.
void X11WindowSystem::Shown() {
    if (window_.Unpainted()) X11FillBlack(std::uint32_t(window_.winId()));
    for (UnpaintedWindow* cover : BlackWindows()) {
        X11FillBlack(std::uint32_t(cover->winId()));
        cover->show();
    }
    if (keyboardHooked_) {
        keyboard_.Hold(window_);
        pointer_.Hold(window_);
    }
    // Once all are mapped: the backstop and the covers below the saver, the saver below its boxes.
    if (onTop_) QTimer::singleShot(0, &window_, [this] { onTop_->RaiseOurs(); });
}

void X11WindowSystem::Hidden() {
    keyboard_.Release();
    pointer_.Release();
    // Hidden only to be shown again: the black windows keep the screen covered meanwhile.
    if (restoring_) return;
    for (UnpaintedWindow* cover : BlackWindows()) cover->hide();
}

void X11WindowSystem::RestoreWindow() {
    if (!keeper_) return;
    restoring_ = true;
    keeper_->Restore();
    restoring_ = false;
}

void X11WindowSystem::Close() {
    MarkClosing();
    window_.close();
}

}  // namespace orvalde
