#pragma once

#include "platform/Platform.h"

#include <functional>
#include <map>
#include <string>

namespace orvalde {

// The platform services on Qt and Linux: application fonts, message boxes, links, the running program's
// own folder, the single-instance lock, the desktop settings and the password check.
// Needs a QApplication.
class QtPlatform : public Platform {
public:
    // clock is the one the program runs on (the system clock, or a simulated one for snapshots).
    QtPlatform(const Clock& clock, std::vector<std::string> arguments);

    const Clock& InjectedClock() const override { return clock_; }
    std::vector<std::string> Arguments() const override { return arguments_; }
    std::string ProgramFolder() const override;
    bool InstallFont(const std::string& path) override;
    void RemoveFont(const std::string& path) override;
    void AnnounceFontChange() override;
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    // Through the desktop's URL handlers, never a shell.
    void OpenLink(const std::string& target) override;
    InstanceLockAttempt TakeInstanceLock(const std::string& name) override;
    DesktopValue ReadDesktopValue(const std::string& name) const override;
    // PAM service "orvalde" for the user running the program; the prompt appears whenever PAM asks, and
    // says so when the password is wrong or why the check cannot run.
    PasswordVerdict VerifyScreenSavePassword(const std::string& notice) override;

    // Without interaction (the snapshot tool), boxes are written to standard error instead of shown.
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    // Set, boxes are handed to it instead, as their text and whether they tell of an error.
    std::function<void(const std::string& text, bool error)> OnBox;

private:
    const Clock& clock_;
    std::vector<std::string> arguments_;
    std::map<std::string, int> installedFonts_;
    bool interactive_ = true;
};

}  // namespace orvalde
