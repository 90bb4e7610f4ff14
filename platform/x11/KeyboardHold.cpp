#include "platform/x11/KeyboardHold.h"

#include "platform/x11/ServerTime.h"
#include "platform/x11/X11Connection.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace orvalde {

namespace {

constexpr int kRetryMilliseconds = 20;
constexpr int kRetries = 250;

// Owner events on: a key is reported to the program's own window that has the focus, such as a prompt,
// and to the grabbing window otherwise. Taken with our own request, since Qt's grab is released by
// any window of the program that lets go of the keyboard.
bool GrabFor(QWidget& widget) {
    xcb_connection_t* connection = X11Connection();
    QWindow* window = widget.windowHandle();
    if (connection == nullptr || window == nullptr || !widget.isVisible() || !window->isExposed()) return false;
    std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
        xcb_grab_keyboard_reply(connection,
                                xcb_grab_keyboard(connection, 1, static_cast<xcb_window_t>(widget.winId()),
                                                  XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr),
        &std::free);
    return reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void TryGrab(QPointer<QWidget> widget, int retriesLeft) {
    if (!widget || !widget->isVisible() || GrabFor(*widget) || retriesLeft == 0) return;
    QTimer::singleShot(kRetryMilliseconds, widget, [widget, retriesLeft] { TryGrab(widget, retriesLeft - 1); });
}

}  // namespace

void KeyboardHold::Hold(QWidget& window) {
    window_ = &window;
    // The focus, too: with no other window of ours focused, the keys are reported to the window under
    // the pointer, which may be the clock's viewer.
    window.activateWindow();
    // Without an X connection (the offscreen platform) there is nothing to grab, nor to retry.
    if (X11Connection() == nullptr) return;
    TryGrab(window_, kRetries);
}

void KeyboardHold::DropKeysTypedUntilNow() {
    if (X11Connection() != nullptr) typedAfter_ = ServerTimeNow();
}

// An event without a time stamp did not come from the X server's queue.
bool KeyboardHold::Dropped(const QKeyEvent& event) const {
    return typedAfter_ && event.timestamp() != 0 && !ServerTimeBefore(*typedAfter_, static_cast<std::uint32_t>(event.timestamp()));
}

}  // namespace orvalde
