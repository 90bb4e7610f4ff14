#include "platform/x11/KeyboardGrab.h"

#include "platform/wayland/DialogKeys.h"
#include "platform/wayland/WaylandSession.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace orvalde {

namespace {

constexpr int kRetryMilliseconds = 20;
constexpr int kRetries = 250;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Owner events on: a key is reported to the program's own window that has the focus, such as a prompt,
// and to the grabbing window otherwise. Taken with our own request, since Qt's grab is released by
// any window of the program that lets go of the keyboard.
bool GrabFor(QWidget& widget) {
    xcb_connection_t* connection = Connection();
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

// The X server's time now: the time stamp of a property change on a window made for the purpose,
// on a connection of its own so that the notice does not pass through Qt.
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

}  // namespace

void KeyboardHold::Hold(QWidget& window) {
    window_ = &window;
    // The focus, too: with no other window of ours focused, the keys are reported to the window under
    // the pointer, which may be the clock's viewer.
    window.activateWindow();
    // Without an X connection (the offscreen platform) there is nothing to grab, nor to retry.
    if (Connection() == nullptr) return;
    TryGrab(window_, kRetries);
}

void KeyboardHold::DropKeysTypedUntilNow() {
    if (Connection() != nullptr) typedAfter_ = ServerTimeNow();
}

// An event without a time stamp did not come from the X server's queue.
bool KeyboardHold::Dropped(const QKeyEvent& event) const {
    return typedAfter_ && event.timestamp() != 0 && !ServerTimeBefore(*typedAfter_, static_cast<std::uint32_t>(event.timestamp()));
}

bool ServerTimeBefore(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(b - a) > 0; }

int ExecOverKeyboardGrab(QDialog& dialog) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = OnWayland() ? ExecTakingEveryKey(dialog) : dialog.exec();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

}  // namespace orvalde
