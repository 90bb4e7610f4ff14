#include "platform/x11/ServerTime.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace orvalde {

bool ServerTimeBefore(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(b - a) > 0; }

// The time stamp of a property change on a window made for the purpose, on a connection of its own so
// that the notice does not pass through Qt.
std::optional<std::uint32_t> ServerTimeNow() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::optional<std::uint32_t> now;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_window_t window = xcb_generate_id(connection);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, 0, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const bool notice = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
            if (notice) now = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
            if (notice) break;
        }
    }
    xcb_disconnect(connection);
    return now;
}

}  // namespace orvalde
