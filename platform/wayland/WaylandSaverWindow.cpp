#include "platform/wayland/WaylandSaverWindow.h"

#include "platform/UnpaintedWindow.h"
#include "platform/wayland/ShortcutsInhibitor.h"

#include <QWindow>

namespace orvalde {

namespace {

QWindow& NativeWindow(QWidget& widget) {
    widget.winId();
    return *widget.windowHandle();
}

}  // namespace

WaylandSaverWindow::WaylandSaverWindow(UnpaintedWindow& window) : window_(window) {}

WaylandSaverWindow::~WaylandSaverWindow() = default;

void WaylandSaverWindow::ShapeFullScreen(bool unpainted) {
    covers_ = CoversOfOtherScreens(ShapeOverItsScreen(window_, unpainted), true);
}

void WaylandSaverWindow::HookKeyboard() {
    if (!shortcutsInhibitors_.empty()) return;
    shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(window_)));
    for (const auto& cover : covers_) shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(*cover)));
}

void WaylandSaverWindow::ShowCursor(bool show) { cursor_.Show(show); }

void WaylandSaverWindow::Shown() {
    for (const auto& cover : covers_) cover->show();
}

void WaylandSaverWindow::Hidden() {
    for (const auto& cover : covers_) cover->hide();
}

}  // namespace orvalde
