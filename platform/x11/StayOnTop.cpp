/*
 * Watches the root window for changes among its children and raises the program's windows when a
 * viewable foreign one has got above them. Map, configure and circulate notices only start a zero
 * timer; the check it runs asks the server for the whole stack, marks which children hold our
 * windows and lets CoveredByAnother decide. Raising brings configure notices and so another check,
 * which does nothing once no viewable foreign window lies above the lowest of ours.
 */
#include "platform/x11/StayOnTop.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Window.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace orvalde {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The child of the root that holds the window: the window itself, or the frame a window manager put
// around it.
xcb_window_t TopOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
    // Climbs one parent per round trip. For a client inside a frame inside the root, the first
    // pass moves up to the frame, the second finds the root as its parent and returns the frame. A
    // window gone on the way, or still short of the root after 16 steps, gives XCB_NONE.
    for (int depth = 0; depth < 16; ++depth) {
        xcb_generic_error_t* error = nullptr;
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), &error), &std::free);
        std::free(error);
        if (!tree || tree->parent == XCB_NONE) return XCB_NONE;
        if (tree->parent == root) return window;
        window = tree->parent;
    }
    return XCB_NONE;
}

}  // namespace

// A foreign window counts only once one of ours has been passed on the way up. Viewable foreign,
// ours, hidden foreign gives false; ours, viewable foreign, ours gives true, although the topmost
// is ours. A stack with none of ours gives false.
bool CoveredByAnother(const std::vector<StackedWindow>& bottomToTop) {
    bool oursBelow = false;
    for (const StackedWindow& window : bottomToTop) {
        if (window.ours) {
            oursBelow = true;
        } else if (oursBelow && window.viewable) {
            return true;
        }
    }
    return false;
}

StayOnTop::StayOnTop(std::function<std::vector<QWidget*>()> windows) : windows_(std::move(windows)) {
    check_.setSingleShot(true);
    QObject::connect(&check_, &QTimer::timeout, [this] { Check(); });
    qGuiApp->installNativeEventFilter(this);
    xcb_connection_t* connection = X11Connection();
    root_ = X11RootWindow();
    if (connection == nullptr || root_ == 0) return;
    // Added to what Qt selects on the root already.
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root_), nullptr), &std::free);
    if (!attributes) return;
    // A client has one event mask per window and setting it replaces the old one, so without the
    // bits read above Qt would lose the root events it selected.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

StayOnTop::~StayOnTop() {
    // The application may be gone before this object.
    if (qGuiApp != nullptr) qGuiApp->removeNativeEventFilter(this);
}

bool StayOnTop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
        case XCB_MAP_NOTIFY:
            // The event field names the window the notice was selected on: the root here means
            // that one of its children changed. Starting the timer again while it runs only puts
            // the one check off, so a burst of notices ends in a single look.
            if (static_cast<const xcb_map_notify_event_t*>(message)->event == root_) check_.start(0);
            break;
        case XCB_CONFIGURE_NOTIFY:
            if (static_cast<const xcb_configure_notify_event_t*>(message)->event == root_) check_.start(0);
            break;
        case XCB_CIRCULATE_NOTIFY:
            if (static_cast<const xcb_circulate_notify_event_t*>(message)->event == root_) check_.start(0);
            break;
        default: break;
    }
    return false;
}

void StayOnTop::Check() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || root_ == 0) return;
    const std::vector<QWidget*> windows = windows_();
    std::set<xcb_window_t> ours;
    for (QWidget* window : windows) {
        // TopOf may give XCB_NONE for a window just destroyed; in the set it matches no child of
        // the root.
        if (window->isVisible()) ours.insert(TopOf(connection, static_cast<xcb_window_t>(window->winId()), root_));
    }
    const ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, root_), nullptr),
                                                &std::free);
    if (!tree) return;
    // The server lists children bottom to top, the order CoveredByAnother needs. The ids lie
    // inside the reply, so tree must outlive the loops below.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    // All requests go out before the first reply is awaited, so the wait is about one round trip,
    // not one per window.
    for (int i = 0; i < count; ++i) cookies.push_back(xcb_get_window_attributes(connection, children[i]));
    std::vector<StackedWindow> stack;
    for (int i = 0; i < count; ++i) {
        // A window gone meanwhile is no error to report.
        xcb_generic_error_t* error = nullptr;
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookies[static_cast<std::size_t>(i)], &error), &std::free);
        std::free(error);
        // Input-only windows show nothing and so cover nothing. A window without attributes, gone
        // since the list was made, counts as not viewable.
        stack.push_back({ours.count(children[i]) > 0,
                         attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                             attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT});
    }
    if (CoveredByAnother(stack)) RaiseOurs();
}

// Each to the top in turn, bottom first; a window manager's frame around one goes with it.
void StayOnTop::RaiseOurs() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || root_ == 0) return;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    for (QWidget* window : windows_()) {
        if (!window->isVisible()) continue;
        const xcb_window_t top = TopOf(connection, static_cast<xcb_window_t>(window->winId()), root_);
        // With no sibling named, the window goes above all its siblings, so the last one raised
        // ends on top: raising the saver and then a prompt leaves the prompt over the saver.
        if (top != XCB_NONE) xcb_configure_window(connection, top, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    // No reply is awaited after the raises, so without this they could sit in the output buffer.
    xcb_flush(connection);
}

}  // namespace orvalde
