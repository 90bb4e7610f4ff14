#include "platform/x11/ForeignWindow.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace orvalde {

// Watched before it is looked up: a window destroyed in between is then either not found or seen going,
// never missed.
std::unique_ptr<ForeignWindow> ForeignWindow::Find(std::uint32_t windowId) {
    auto watcher = std::make_unique<X11WindowWatcher>(windowId);
    if (!watcher->Watching() || !X11IsWindow(windowId)) return nullptr;
    const std::optional<X11WindowSize> size = X11WindowGeometry(windowId);
    if (!size) return nullptr;
    return std::unique_ptr<ForeignWindow>(
        new ForeignWindow(windowId, QSize(size->width, size->height), std::move(watcher)));
}

ForeignWindow::ForeignWindow(std::uint32_t windowId, QSize size, std::unique_ptr<X11WindowWatcher> watcher)
    : size_(size), window_(QWindow::fromWinId(windowId)), watcher_(std::move(watcher)) {
    watcher_->OnResized = [this](X11WindowSize changed) {
        const QSize now(changed.width, changed.height);
        if (now == size_) return;
        size_ = now;
        if (OnResized) OnResized(size_);
    };
    watcher_->OnDestroyed = [this] {
        if (destroyed_) return;
        destroyed_ = true;
        if (OnDestroyed) OnDestroyed();
    };
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ForeignWindow::~ForeignWindow() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    delete window_;
}

bool ForeignWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!destroyed_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (event->response_type != 0) return false;
    // Once the window is gone, requests about it and the windows inside it fail as they must.
    const auto* error = static_cast<const xcb_generic_error_t*>(message);
    return error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE;
}

}  // namespace orvalde
