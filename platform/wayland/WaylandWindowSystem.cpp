#include "platform/wayland/WaylandWindowSystem.h"

#include "platform/UnpaintedWindow.h"
#include "platform/wayland/DialogKeys.h"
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

// A compositor fills nothing and shows a window only once it has a picture: Qt paints it black.
void PaintBlack(QWidget& window) {
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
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

WaylandWindowSystem::WaylandWindowSystem(UnpaintedWindow& window, bool viewerCoversIt)
    : window_(window),
      viewerCoversIt_(viewerCoversIt),
      dialogs_(&TakeEveryKey),
      keysToSaver_(std::make_unique<KeysToSaver>(window)) {}

WaylandWindowSystem::~WaylandWindowSystem() = default;

// The full-screen state is the only way to place a window on an output.
void WaylandWindowSystem::ShapeFullScreen() {
    const QScreen& screen = ShapeOverItsScreen(window_);
    if (viewerCoversIt_) PaintBlack(window_);
    covers_ = CoversOfOtherScreens(screen);
    for (const auto& cover : covers_) {
        PaintBlack(*cover);
        cover->setWindowState(Qt::WindowFullScreen);
        cover->installEventFilter(keysToSaver_.get());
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
