#pragma once

#include "clocktime/Clock.h"
#include "platform/DesktopSettings.h"
#include "platform/InstanceLock.h"
#include "platform/LinkOpener.h"
#include "platform/PamPasswordCheck.h"

#include <memory>
#include <string>
#include <vector>

namespace orvalde {

// The operating-system services the program calls, behind one small interface; it opens links too.
class Platform : public LinkOpener {
public:
    virtual ~Platform() = default;

    // The clock the program runs on, as it was injected: the system's, or a simulated one for snapshots and tests.
    virtual const Clock& InjectedClock() const = 0;
    // The command-line arguments after the program name.
    virtual std::vector<std::string> Arguments() const = 0;
    // The folder of the running program file, ending with a separator; derived afresh on every call.
    virtual std::string ProgramFolder() const = 0;

    // Makes the typefaces of a font file available by name; false when nothing was added.
    virtual bool InstallFont(const std::string& path) = 0;
    virtual void RemoveFont(const std::string& path) = 0;
    // Tells the desktop the font table changed, where the desktop has such a notice.
    virtual void AnnounceFontChange() = 0;

    // Modal boxes with an OK button, captioned with the application title.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;

    // The single-instance lock of that name for this user's session; why it could not be had is the
    // platform's to tell the user.
    virtual InstanceLockAttempt TakeInstanceLock(const std::string& name) = 0;
    // A value of the user's desktop settings (group Desktop).
    virtual DesktopValue ReadDesktopValue(const std::string& name) const = 0;
    // Asks the user running the program for the password and checks it with the system; a notice, when
    // given, is shown in the prompt above the question. Where the check cannot run, tells the user why.
    virtual PasswordVerdict VerifyScreenSavePassword(const std::string& notice) = 0;
};

}  // namespace orvalde
