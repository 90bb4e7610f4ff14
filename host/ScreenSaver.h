#pragma once

#include "platform/Platform.h"
#include "platform/SaverWindowSystem.h"

#include <functional>
#include <memory>
#include <string_view>

namespace orvalde {

// Whether a key press with this text (UTF-8, as the keyboard mapping gives it) produces a character and so
// runs the close request: printable characters and the control characters typed as characters (Escape,
// Return, Backspace, Tab, Ctrl with a letter). Delete and the other editing keys type nothing, whatever
// text they carry, and Alt combinations are commands.
bool ProducesCharacter(std::string_view text, bool altHeld);

// The screen-saver host component: reads the launch switch once the main window's layout is built,
// shapes the window for the launch mode, and runs the close request on key presses.
class TScreenSaver {
public:
    TScreenSaver(Platform& platform, SaverWindowSystem& window);

    // The launch dispatch; runs after the stored layout is built and before FormCreate.
    void Loaded();
    // A key that produces a character, or a close asked by the window manager or another client: the
    // password check where the user asks for one, or where the setting cannot be read, then the close.
    // With a password to ask, nothing happens while another program holds the keys or the pointer, nor
    // while a check is already under way.
    void CloseRequest();
    // Whether the window may close at once: anything but the saver, or the close request's own close.
    // Any other close of the saver is the close request's to decide.
    bool AcceptsClose() const;

    // Shows the configuration dialog modally; the program ends when it returns.
    std::function<void()> OnPropertiesRequested;

private:
    void RunConfiguration();
    void RunScreenSaver();
    void RunPreview(std::uint32_t windowHandle);
    // Another client took the window away: shown again where a password protects the saver, else it ends.
    void WindowLost();
    bool AsksForPassword() const;
    // A box or prompt over the saver: the cursor shown and the keys its own while it is up.
    void OverTheSaver(const std::function<void()>& dialog);

    Platform& platform_;
    SaverWindowSystem& window_;
    // Held from the start of the screen-saver mode until the host is destroyed.
    std::unique_ptr<InstanceLock> mutex_;
    // The password setting of another type, and a settings file that cannot be read, are reported (in a
    // box, on standard error) on the first close request only.
    bool reportedOtherType_ = false;
    bool reportedUnreadableFile_ = false;
    bool runsTheSaver_ = false;
    bool asking_ = false;
};

}  // namespace orvalde
