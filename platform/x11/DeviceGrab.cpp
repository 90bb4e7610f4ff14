#include "platform/x11/DeviceGrab.h"

#include "platform/x11/X11Connection.h"

#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace orvalde {

namespace {

constexpr std::uint16_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The X server's answer, or none when the connection failed.
std::optional<std::uint8_t> AskGrab(xcb_connection_t* connection, DeviceGrab::Device device, xcb_window_t window) {
    if (device == DeviceGrab::Device::Keyboard) {
        const ReplyPtr<xcb_grab_keyboard_reply_t> reply(
            xcb_grab_keyboard_reply(connection,
                                    xcb_grab_keyboard(connection, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                                      XCB_GRAB_MODE_ASYNC),
                                    nullptr),
            &std::free);
        if (!reply) return std::nullopt;
        return reply->status;
    }
    const ReplyPtr<xcb_grab_pointer_reply_t> reply(
        xcb_grab_pointer_reply(connection,
                               xcb_grab_pointer(connection, 1, window, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    if (!reply) return std::nullopt;
    return reply->status;
}

const char* Name(DeviceGrab::Device device) { return device == DeviceGrab::Device::Keyboard ? "keyboard" : "pointer"; }

}  // namespace

int GrabRetryMilliseconds(int triesSoFar) { return triesSoFar < 250 ? 20 : 100; }

DeviceGrab::DeviceGrab(Device device) : device_(device) {
    retry_.setSingleShot(true);
    QObject::connect(&retry_, &QTimer::timeout, [this] { Try(); });
}

DeviceGrab::~DeviceGrab() { Release(); }

void DeviceGrab::Hold(QWidget& window) {
    window_ = &window;
    tries_ = 0;
    if (X11Connection() == nullptr) return;
    Try();
}

void DeviceGrab::Release() {
    retry_.stop();
    window_ = nullptr;
    if (!held_) return;
    held_ = false;
    if (xcb_connection_t* connection = X11Connection()) {
        if (device_ == Device::Keyboard) {
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        } else {
            xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        }
        xcb_flush(connection);
    }
}

void DeviceGrab::Try() {
    xcb_connection_t* connection = X11Connection();
    if (!window_ || connection == nullptr) return;
    QWindow* window = window_->windowHandle();
    std::optional<std::uint8_t> status;
    if (window != nullptr && window_->isVisible() && window->isExposed()) {
        status = AskGrab(connection, device_, static_cast<xcb_window_t>(window_->winId()));
    }
    held_ = status == XCB_GRAB_STATUS_SUCCESS;
    if (held_) return;
    if ((status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN) && !toldHeldElsewhere_) {
        toldHeldElsewhere_ = true;
        std::fprintf(stderr, "orvalde: another program holds the %s; the screen stays covered until it lets go\n",
                     Name(device_));
    }
    retry_.start(GrabRetryMilliseconds(tries_++));
}

}  // namespace orvalde
