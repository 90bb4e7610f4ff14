#include "platform/wayland/WaylandSaverWindow.h"

#include "platform/UnpaintedWindow.h"
#include "platform/wayland/ShortcutsInhibitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace orvalde {

namespace {

QWindow& NativeWindow(QWidget& widget) {
    widget.winId();
    return *widget.windowHandle();
}

std::unique_ptr<UnpaintedWindow> Cover(QScreen& screen) {
    auto cover = std::make_unique<UnpaintedWindow>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover->setObjectName("BlankScreen");
    cover->setAttribute(Qt::WA_QuitOnClose, false);
    cover->LeaveUnpainted();
    cover->setScreen(&screen);
    cover->setGeometry(screen.geometry());
    // The only way to place a window on a Wayland output.
    cover->setWindowState(Qt::WindowFullScreen);
    cover->setCursor(Qt::BlankCursor);
    return cover;
}

}  // namespace

WaylandSaverWindow::WaylandSaverWindow(UnpaintedWindow& window) : window_(window) {}

WaylandSaverWindow::~WaylandSaverWindow() = default;

void WaylandSaverWindow::ShapeFullScreen(bool unpainted) {
    QScreen* screen = QGuiApplication::screenAt(window_.geometry().center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    window_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window_.setScreen(screen);
    window_.setGeometry(screen->geometry());
    window_.setWindowState(Qt::WindowFullScreen);
    if (unpainted) window_.LeaveUnpainted();
    for (QScreen* other : QGuiApplication::screens()) {
        if (other != screen) covers_.push_back(Cover(*other));
    }
}

void WaylandSaverWindow::HookKeyboard() {
    if (!shortcutsInhibitors_.empty()) return;
    shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(window_)));
    for (const auto& cover : covers_) shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(*cover)));
}

void WaylandSaverWindow::ShowCursor(bool show) {
    if (show == !cursorHidden_) return;
    cursorHidden_ = !show;
    if (cursorHidden_) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void WaylandSaverWindow::Shown() {
    for (const auto& cover : covers_) cover->show();
}

void WaylandSaverWindow::Hidden() {
    for (const auto& cover : covers_) cover->hide();
}

}  // namespace orvalde
