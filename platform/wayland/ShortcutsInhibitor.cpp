#include "platform/wayland/ShortcutsInhibitor.h"

#include "platform/wayland/WaylandSession.h"

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

namespace orvalde {

namespace {

void* IntegrationResource(const char* name) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr ? native->nativeResourceForIntegration(name) : nullptr;
}

void Announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) != 0) return;
    *static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1**>(data) = static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
}

void Withdrawn(void*, wl_registry*, std::uint32_t) {}

// The compositor's manager, bound on a queue of our own so that Qt's queue never sees our registry.
zwp_keyboard_shortcuts_inhibit_manager_v1* BindManager(wl_display* display) {
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    static const wl_registry_listener listener{&Announced, &Withdrawn};
    zwp_keyboard_shortcuts_inhibit_manager_v1* manager = nullptr;
    wl_registry_add_listener(registry, &listener, &manager);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    // Requests made through the manager from here on go out on Qt's default queue.
    if (manager != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager), nullptr);
    wl_event_queue_destroy(queue);
    return manager;
}

}  // namespace

ShortcutsInhibitor::ShortcutsInhibitor(QWindow& window) : window_(window) {
    if (!OnWayland()) return;
    auto* display = static_cast<wl_display*>(IntegrationResource("wl_display"));
    if (display == nullptr) return;
    manager_ = BindManager(display);
    if (manager_ == nullptr) return;
    window_.installEventFilter(this);
    if (window_.isExposed()) Ask();
}

ShortcutsInhibitor::~ShortcutsInhibitor() {
    Drop();
    if (manager_ != nullptr) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(manager_);
}

bool ShortcutsInhibitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Expose && window_.isExposed()) Ask();
        if (event->type() == QEvent::Hide) Drop();
    }
    return false;
}

void ShortcutsInhibitor::Ask() {
    if (inhibitor_ != nullptr) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window_));
    auto* seat = static_cast<wl_seat*>(IntegrationResource("wl_seat"));
    if (surface == nullptr || seat == nullptr) return;
    inhibitor_ = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(manager_, surface, seat);
    wl_display_flush(static_cast<wl_display*>(IntegrationResource("wl_display")));
}

void ShortcutsInhibitor::Drop() {
    if (inhibitor_ == nullptr) return;
    zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor_);
    inhibitor_ = nullptr;
}

}  // namespace orvalde
