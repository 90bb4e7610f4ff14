#include "platform/x11/KeyboardHold.h"

#include "platform/x11/ServerTime.h"
#include "platform/x11/X11Connection.h"

#include <QKeyEvent>
#include <QWidget>

namespace orvalde {

void KeyboardHold::Hold(QWidget& window) {
    // The focus, too: with no other window of ours focused, the keys are reported to the window under
    // the pointer, which may be the clock's viewer.
    window.activateWindow();
    grab_.Hold(window);
}

void KeyboardHold::DropKeysTypedUntilNow() {
    if (X11Connection() != nullptr) typedAfter_ = ServerTimeNow();
}

// An event without a time stamp did not come from the X server's queue.
bool KeyboardHold::Dropped(const QKeyEvent& event) const {
    return typedAfter_ && event.timestamp() != 0 && !ServerTimeBefore(*typedAfter_, static_cast<std::uint32_t>(event.timestamp()));
}

}  // namespace orvalde
