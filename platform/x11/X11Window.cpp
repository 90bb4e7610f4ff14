#include "platform/x11/X11Window.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace orvalde {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

std::uint32_t X11RootWindow() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return 0;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : 0;
}

bool X11IsWindow(std::uint32_t window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || window == 0) return false;
    // The error is taken here: asked about a window that may well not exist, it is no error to report.
    xcb_generic_error_t* error = nullptr;
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), &error),
        &std::free);
    std::free(error);
    return attributes != nullptr;
}

std::optional<X11WindowSize> X11WindowGeometry(std::uint32_t window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return std::nullopt;
    const ReplyPtr<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!reply) return std::nullopt;
    return X11WindowSize{reply->width, reply->height};
}

std::optional<std::uint32_t> X11ParentOf(std::uint32_t window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return std::nullopt;
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree) return std::nullopt;
    return tree->parent;
}

void X11Reparent(std::uint32_t window, std::uint32_t parent) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    xcb_reparent_window(connection, window, parent, 0, 0);
    xcb_flush(connection);
}

void X11FillBlack(std::uint32_t window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry) return;
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
         xcb_screen_next(&screens)) {
        if (screens.data->root != geometry->root) continue;
        const std::uint32_t black = screens.data->black_pixel;
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &black);
        xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
        xcb_flush(connection);
        return;
    }
}

X11WindowWatcher::X11WindowWatcher(std::uint32_t window) : window_(window) {
    qGuiApp->installNativeEventFilter(this);
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    // The errors are taken here: a window that is gone already is what watching it is to find out.
    xcb_generic_error_t* error = nullptr;
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), &error),
        &std::free);
    std::free(error);
    if (!attributes) return;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    error = xcb_request_check(connection,
                              xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &mask));
    watching_ = error == nullptr;
    std::free(error);
}

X11WindowWatcher::~X11WindowWatcher() {
    if (qGuiApp != nullptr) qGuiApp->removeNativeEventFilter(this);
}

bool X11WindowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        if (configure->window == window_ && OnResized) OnResized({configure->width, configure->height});
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == window_ && OnDestroyed) OnDestroyed();
        break;
    }
    default:
        break;
    }
    return false;
}

}  // namespace orvalde
