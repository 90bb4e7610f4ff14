#include "platform/wayland/WaylandWindowSystem.h"

#include "platform/UnpaintedWindow.h"
#include "platform/wayland/ShortcutsInhibitor.h"

#include <QWindow>

namespace orvalde {

namespace {

QWindow& NativeWindow(QWidget& widget) {
    widget.winId();
    return *widget.windowHandle();
}

// A compositor fills nothing and shows a window only once it has a picture: Qt paints it black.
void PaintBlack(QWidget& window) {
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
}

}  // namespace

WaylandWindowSystem::WaylandWindowSystem(UnpaintedWindow& window, bool viewerCoversIt)
    : window_(window), viewerCoversIt_(viewerCoversIt) {}

WaylandWindowSystem::~WaylandWindowSystem() = default;

// The full-screen state is the only way to place a window on an output.
void WaylandWindowSystem::ShapeFullScreen() {
    const QScreen& screen = ShapeOverItsScreen(window_);
    if (viewerCoversIt_) PaintBlack(window_);
    covers_ = CoversOfOtherScreens(screen);
    for (const auto& cover : covers_) {
        PaintBlack(*cover);
        cover->setWindowState(Qt::WindowFullScreen);
    }
}

void WaylandWindowSystem::HookKeyboard() {
    keyboardHooked_ = true;
    if (!shortcutsInhibitors_.empty()) return;
    shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(window_)));
    for (const auto& cover : covers_) shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(*cover)));
}

void WaylandWindowSystem::ShowCursor(bool show) { cursor_.Show(show); }

void WaylandWindowSystem::Shown() {
    for (const auto& cover : covers_) cover->show();
}

void WaylandWindowSystem::Hidden() {
    for (const auto& cover : covers_) cover->hide();
}

void WaylandWindowSystem::Close() {
    MarkClosing();
    window_.close();
}

}  // namespace orvalde
