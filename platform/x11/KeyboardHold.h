#pragma once

#include "platform/x11/DeviceGrab.h"

#include <cstdint>
#include <optional>

class QKeyEvent;
class QWidget;

namespace orvalde {

// The display's keyboard, held for the saver's window from when it is shown until it goes. The grab
// reports keys to whichever of the program's own windows has the focus, so a prompt over the saver
// gets them without the grab ever passing through no one's hands. Without an X connection nothing is held.
class KeyboardHold {
public:
    // Takes the grab for the window and the focus, asking again until the X server grants it.
    void Hold(QWidget& window);
    void Release() { grab_.Release(); }
    bool Held() const { return grab_.Held(); }
    // Keys typed until now, while the program was busy elsewhere (say, while PAM decided), are dropped.
    void DropKeysTypedUntilNow();
    bool Dropped(const QKeyEvent& event) const;

private:
    DeviceGrab grab_{DeviceGrab::Device::Keyboard};
    std::optional<std::uint32_t> typedAfter_;
};

}  // namespace orvalde
