#pragma once

#include <xcb/xcb.h>

#include <cstdlib>

namespace orvalde {

// Whether some client holds the keyboard grab of the named display (DISPLAY's for none): another
// client's attempt is refused then.
inline bool KeyboardGrabbedOn(const char* display) {
    xcb_connection_t* x = xcb_connect(display, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    auto* reply = xcb_grab_keyboard_reply(
        x, xcb_grab_keyboard(x, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool refused = reply != nullptr && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    std::free(reply);
    xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
    xcb_disconnect(x);
    return refused;
}

inline bool KeyboardGrabbedElsewhere() { return KeyboardGrabbedOn(nullptr); }

}  // namespace orvalde
