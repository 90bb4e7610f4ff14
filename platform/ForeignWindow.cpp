#include "platform/ForeignWindow.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace orvalde {

namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

std::unique_ptr<ForeignWindow> ForeignWindow::Find(std::uint32_t windowId) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || windowId == 0) return nullptr;
    // The attributes first: a pixmap id has a geometry too, but is no window.
    xcb_generic_error_t* error = nullptr;
    auto* attributes = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, windowId), &error);
    std::free(error);
    if (attributes == nullptr) return nullptr;
    std::free(attributes);
    auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windowId), &error);
    std::free(error);
    if (geometry == nullptr) return nullptr;
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, windowId, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return std::unique_ptr<ForeignWindow>(new ForeignWindow(windowId, size));
}

ForeignWindow::ForeignWindow(std::uint32_t windowId, QSize size)
    : id_(windowId), size_(size), window_(QWindow::fromWinId(windowId)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ForeignWindow::~ForeignWindow() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    delete window_;
}

bool ForeignWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
        case 0: {
            // Once the window is gone, requests about it and the windows inside it fail as they must.
            const auto* error = static_cast<const xcb_generic_error_t*>(message);
            return destroyed_ && (error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE);
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
            if (configure->window != id_ || QSize(configure->width, configure->height) == size_) return false;
            size_ = QSize(configure->width, configure->height);
            if (OnResized) OnResized(size_);
            return false;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
            if (destroy->window != id_ || destroyed_) return false;
            destroyed_ = true;
            if (OnDestroyed) OnDestroyed();
            return false;
        }
        default: return false;
    }
}

}  // namespace orvalde
