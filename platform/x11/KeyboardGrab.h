#pragma once

#include <QPointer>

#include <cstdint>
#include <optional>

class QDialog;
class QKeyEvent;
class QWidget;

namespace orvalde {

// The display's keyboard, held for the saver's window from when it is shown until it goes. The grab
// reports keys to whichever of the program's own windows has the focus, so a prompt over the saver
// gets them without the grab ever passing through no one's hands. X11 only; elsewhere nothing is held.
class KeyboardHold {
public:
    // Takes the grab for the window, asking again until the X server grants it (it grants a grab only
    // to a window on screen) or the window is hidden.
    void Hold(QWidget& window);
    // Keys typed until now, while the program was busy elsewhere (say, while PAM decided), are dropped.
    void DropKeysTypedUntilNow();
    bool Dropped(const QKeyEvent& event) const;

private:
    QPointer<QWidget> window_;
    std::optional<std::uint32_t> typedAfter_;
};

// Runs a modal dialog with a visible cursor, so that it can be answered over a screen saver that
// hides the cursor; the saver's keyboard hold reports the keys to it while it has the focus. On
// Wayland the keys typed on the saver's windows go to it (ExecTakingEveryKey).
int ExecOverKeyboardGrab(QDialog& dialog);

// Whether X server time a comes before b; the 32-bit millisecond count wraps every 49 days.
bool ServerTimeBefore(std::uint32_t a, std::uint32_t b);

}  // namespace orvalde
