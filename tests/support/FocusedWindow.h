#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>

namespace orvalde {

// Whether the window with the keyboard focus carries this title; the prompt and the boxes are titled
// "orvalde", the saver "Orvalde". Keys typed before a prompt has the focus would go to the saver.
inline bool FocusedWindowTitled(const QByteArray& title) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    auto* focus = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    auto* name = focus ? xcb_get_property_reply(
                             x, xcb_get_property(x, 0, focus->focus, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr)
                       : nullptr;
    const bool found = name && QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                                          xcb_get_property_value_length(name)) == title;
    std::free(name);
    std::free(focus);
    xcb_disconnect(x);
    return found;
}

inline bool PromptUp() { return FocusedWindowTitled("orvalde"); }

}  // namespace orvalde
