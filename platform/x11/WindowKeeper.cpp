/*
 * Picks out of Qt's stream of X events that the shown window was unmapped or destroyed, notes its
 * id in lostId_ and calls OnLost. Until Restore clears lostId_, further notices are ignored.
 * Restore shows the window again, after having a new native one made if the old was destroyed.
 */
#include "platform/x11/WindowKeeper.h"

#include "platform/UnpaintedWindow.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace orvalde {

WindowKeeper::WindowKeeper(UnpaintedWindow& window) : window_(&window) { qGuiApp->installNativeEventFilter(this); }

WindowKeeper::~WindowKeeper() {
    if (qGuiApp != nullptr) qGuiApp->removeNativeEventFilter(this);
}

bool WindowKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (event->response_type == 0) {
        const auto* error = static_cast<const xcb_generic_error_t*>(message);
        // Response type 0 is an error, and returning true keeps it from Qt. Without the test for
        // 0, errors naming resource 0 would be swallowed before any window had died.
        return deadId_ != 0 && error->resource_id == deadId_;
    }
    // A notice another client sends is no news of the window.
    if ((event->response_type & 0x80) != 0 || !window_->isVisible() || lostId_ != 0) return false;
    const auto id = static_cast<std::uint32_t>(window_->winId());
    switch (event->response_type & ~0x80) {
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(message);
            // Where the root's children are watched too, the same unmap also arrives with the root
            // as event; only the notice selected on the window itself counts.
            if (unmap->event != id || unmap->window != id) return false;
            destroyed_ = false;
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
            if (destroy->event != id || destroy->window != id) return false;
            destroyed_ = true;
            break;
        }
        default: return false;
    }
    // Set before the call, since OnLost may call Restore at once, which returns early while
    // lostId_ is 0.
    lostId_ = id;
    if (OnLost) OnLost(destroyed_);
    return false;
}

void WindowKeeper::Restore() {
    if (!window_ || lostId_ == 0) return;
    // Hidden first: Qt still takes the window for shown, and would not map it again.
    window_->hide();
    if (destroyed_) {
        deadId_ = lostId_;
        window_->MakeNativeWindowAnew();
    }
    // Cleared before showing, or the next loss would be ignored.
    lostId_ = 0;
    window_->show();
    window_->raise();
}

}  // namespace orvalde
