#pragma once

#include <QPointer>
#include <QTimer>

class QWidget;

namespace orvalde {

// One input device of the display, the keyboard or the pointer, grabbed for a window of ours and asked
// for again until the X server grants it, for as long as that takes: the screen stays covered meanwhile.
// The first time another program is found holding it is said once on standard error. Owner events on:
// input is reported to whichever of the program's own windows it would reach, such as a prompt, and to
// the grabbing window otherwise. Without an X connection nothing is held.
class DeviceGrab {
public:
    enum class Device { Keyboard, Pointer };
    explicit DeviceGrab(Device device);
    ~DeviceGrab();
    DeviceGrab(const DeviceGrab&) = delete;
    DeviceGrab& operator=(const DeviceGrab&) = delete;

    // Takes the grab for the window from now on; the X server grants it only to a window on screen.
    void Hold(QWidget& window);
    // Lets go, as the window is hidden.
    void Release();
    bool Held() const { return held_; }

private:
    void Try();

    Device device_;
    QPointer<QWidget> window_;
    QTimer retry_;
    int tries_ = 0;
    bool held_ = false;
    bool toldHeldElsewhere_ = false;
};

// How long to wait before asking again: briefly at first, so a grab let go is taken at once, then at
// an easy pace for a holder that keeps it.
int GrabRetryMilliseconds(int triesSoFar);

}  // namespace orvalde
