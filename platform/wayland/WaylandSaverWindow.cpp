#include "platform/wayland/WaylandSaverWindow.h"

#include "platform/UnpaintedWindow.h"
#include "platform/wayland/ShortcutsInhibitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace orvalde {

namespace {

QWindow& NativeWindow(QWidget& widget) {
    widget.winId();
    return *widget.windowHandle();
}

}  // namespace

// The compositor gives the keys to the window under the pointer or the one last clicked, a cover as
// well as the saver's own window.
class KeysToSaver : public QObject {
public:
    explicit KeysToSaver(QWidget& saver) : saver_(saver) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        QCoreApplication::sendEvent(&saver_, event);
        return true;
    }

private:
    QWidget& saver_;
};

WaylandSaverWindow::WaylandSaverWindow(UnpaintedWindow& window)
    : window_(window), keysToSaver_(std::make_unique<KeysToSaver>(window)) {}

WaylandSaverWindow::~WaylandSaverWindow() = default;

void WaylandSaverWindow::ShapeFullScreen(bool unpainted) {
    covers_ = CoversOfOtherScreens(ShapeOverItsScreen(window_, unpainted), true);
    for (const auto& cover : covers_) cover->installEventFilter(keysToSaver_.get());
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
