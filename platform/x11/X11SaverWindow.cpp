#include "platform/x11/X11SaverWindow.h"

#include "platform/UnpaintedWindow.h"
#include "platform/x11/ForeignWindow.h"
#include "platform/x11/X11Window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace orvalde {

namespace {

std::unique_ptr<UnpaintedWindow> Cover(QScreen& screen) {
    auto cover = std::make_unique<UnpaintedWindow>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover->setObjectName("BlankScreen");
    cover->setAttribute(Qt::WA_QuitOnClose, false);
    cover->LeaveUnpainted();
    cover->setScreen(&screen);
    cover->setGeometry(screen.geometry());
    cover->setCursor(Qt::BlankCursor);
    return cover;
}

}  // namespace

X11SaverWindow::X11SaverWindow(UnpaintedWindow& window) : window_(window) {}

X11SaverWindow::~X11SaverWindow() = default;

void X11SaverWindow::ShapeFullScreen(bool unpainted) {
    QScreen* screen = QGuiApplication::screenAt(window_.geometry().center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    window_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window_.setScreen(screen);
    // Sized before it is first shown, so the first frame already covers the screen.
    window_.setGeometry(screen->geometry());
    window_.setWindowState(Qt::WindowFullScreen);
    if (unpainted) window_.LeaveUnpainted();
    for (QScreen* other : QGuiApplication::screens()) {
        if (other != screen) covers_.push_back(Cover(*other));
    }
}

void X11SaverWindow::HookKeyboard() {
    keyboardHooked_ = true;
    if (!window_.isVisible()) return;
    keyboard_.Hold(window_);
    keyboard_.DropKeysTypedUntilNow();
}

void X11SaverWindow::ShowCursor(bool show) {
    if (show == !cursorHidden_) return;
    cursorHidden_ = !show;
    if (cursorHidden_) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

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
    if (keyboardHooked_) keyboard_.Hold(window_);
}

void X11SaverWindow::Hidden() {
    for (const auto& cover : covers_) cover->hide();
}

}  // namespace orvalde
