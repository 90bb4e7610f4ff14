#pragma once

#include <QObject>

class QWindow;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct zwp_keyboard_shortcuts_inhibitor_v1;

namespace orvalde {

// While the window is on screen and has the keys, the compositor passes it every key, its own
// shortcuts included (keyboard-shortcuts-inhibit), as a keyboard grab does on X11. Does nothing on a
// compositor that does not offer it, or off Wayland.
class ShortcutsInhibitor : public QObject {
public:
    explicit ShortcutsInhibitor(QWindow& window);
    ~ShortcutsInhibitor() override;
    ShortcutsInhibitor(const ShortcutsInhibitor&) = delete;
    ShortcutsInhibitor& operator=(const ShortcutsInhibitor&) = delete;

    // Whether the compositor was asked for it; whether it granted is its own affair.
    bool Asked() const { return inhibitor_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's surface exists only while it is shown, so the request follows it.
    void Ask();
    void Drop();

    QWindow& window_;
    zwp_keyboard_shortcuts_inhibit_manager_v1* manager_ = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor_ = nullptr;
};

}  // namespace orvalde
