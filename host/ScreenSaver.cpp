#include "host/ScreenSaver.h"

#include "host/LaunchDispatch.h"
#include "host/PrintableText.h"

#include <cstdio>

namespace orvalde {

namespace {
constexpr const char* kMutexName = "GLScene::ScreenSaver";
constexpr const char* kUsePassword = "ScreenSaveUsePassword";
constexpr char kDelete = '\x7f';

// A value no one can read counts as on, and so does a settings file no one can read: a typo in the
// setting, or a file in the wrong form, must not turn the protection off.
bool SettingAsksForPassword(const DesktopValue& usePassword) {
    return usePassword.kind == DesktopValue::Kind::OtherType || usePassword.kind == DesktopValue::Kind::Unreadable ||
           (usePassword.kind == DesktopValue::Kind::Integer && usePassword.integer != 0);
}

// What the prompt tells of a settings file that cannot be read; shown as plain text, not interpreted.
std::string UnreadableSettingsNotice(const DesktopValue& usePassword) {
    return "The settings cannot be read (" + usePassword.reason + "), so the password is asked.";
}
}  // namespace

bool ProducesCharacter(std::string_view text, bool altHeld) {
    // Delete reports the character DEL, which no keyboard types as text.
    return !text.empty() && !altHeld && text.find(kDelete) == std::string_view::npos;
}

TScreenSaver::TScreenSaver(Platform& platform, SaverWindowSystem& window) : platform_(platform), window_(window) {}

void TScreenSaver::Loaded() {
    const LaunchDispatch launch = DispatchLaunch(platform_.Arguments());
    switch (launch.mode) {
        case LaunchMode::Configuration: RunConfiguration(); break;
        case LaunchMode::ScreenSaver: RunScreenSaver(); break;
        // This platform has no password-change service: nothing is shown and the program ends.
        case LaunchMode::PasswordChange: window_.TerminateApplication(0, {}); break;
        case LaunchMode::Preview: RunPreview(launch.windowHandle); break;
    }
}

void TScreenSaver::RunConfiguration() {
    if (OnPropertiesRequested) OnPropertiesRequested();
    window_.TerminateApplication(0, {});
}

void TScreenSaver::RunScreenSaver() {
    InstanceLockAttempt lock = platform_.TakeInstanceLock(kMutexName);
    if (lock.heldElsewhere) {
        window_.TerminateApplication(0, {});
        return;
    }
    // A lock that cannot be had at all leaves the saver running without the guarantee, not locked out.
    mutex_ = std::move(lock.lock);
    runsTheSaver_ = true;
    window_.OnWindowLost = [this] { WindowLost(); };
    window_.ShapeFullScreen();
    window_.HookKeyboard();
    window_.ShowCursor(false);
    if (AsksForPassword() && !window_.HoldsTheSeat()) {
        std::fputs("orvalde: the password prompt is no session lock here; lock the session with the desktop's "
                   "locker (swaylock, loginctl lock-session)\n",
                   stderr);
    }
}

void TScreenSaver::RunPreview(std::uint32_t windowHandle) {
    if (windowHandle == 0) {
        window_.TerminateApplication(1, "preview needs the id of a window, as in /p 12345");
        return;
    }
    switch (window_.EmbedInPreview(windowHandle)) {
        case SaverWindowSystem::PreviewEmbedding::Embedded: break;
        case SaverWindowSystem::PreviewEmbedding::NoWindow:
            window_.TerminateApplication(1, "preview window " + std::to_string(windowHandle) + " does not exist");
            break;
        // Covering the whole screen with a window no key closes is no preview.
        case SaverWindowSystem::PreviewEmbedding::WholeScreen:
            window_.TerminateApplication(1, "preview window " + std::to_string(windowHandle) +
                                                " is the root window; a preview needs a window of its own");
            break;
    }
}

bool TScreenSaver::AsksForPassword() const { return SettingAsksForPassword(platform_.ReadDesktopValue(kUsePassword)); }

void TScreenSaver::CloseRequest() {
    if (asking_) return;
    bool answer = true;
    const DesktopValue usePassword = platform_.ReadDesktopValue(kUsePassword);
    const bool otherType = usePassword.kind == DesktopValue::Kind::OtherType;
    const bool unreadableFile = usePassword.kind == DesktopValue::Kind::Unreadable;
    if (unreadableFile && !reportedUnreadableFile_) {
        std::fprintf(stderr, "orvalde: the settings cannot be read (%s); the password is asked\n",
                     PrintableText(usePassword.reason).c_str());
        reportedUnreadableFile_ = true;
    }
    if (SettingAsksForPassword(usePassword)) {
        // A prompt another program could watch or type into is no prompt to give a password to.
        if (!window_.HoldsInput()) return;
        asking_ = true;
        OverTheSaver([&] {
            if (otherType && !reportedOtherType_) {
                platform_.ShowError("Invalid data type for 'ScreenSaveUsePassword'");
                reportedOtherType_ = true;
            }
            const std::string notice = unreadableFile ? UnreadableSettingsNotice(usePassword) : std::string();
            // Fail closed: only a check that ran and passed opens the saver.
            answer = platform_.VerifyScreenSavePassword(notice) == PasswordVerdict::Right;
        });
        asking_ = false;
    }
    if (!answer) return;
    window_.ShowCursor(true);
    window_.Close();
}

bool TScreenSaver::AcceptsClose() const { return !runsTheSaver_ || window_.Closing(); }

void TScreenSaver::WindowLost() {
    if (AsksForPassword()) {
        window_.RestoreWindow();
        return;
    }
    window_.ShowCursor(true);
    window_.Close();
}

void TScreenSaver::OverTheSaver(const std::function<void()>& dialog) {
    window_.UnhookKeyboard();
    window_.ShowCursor(true);
    dialog();
    window_.ShowCursor(false);
    window_.HookKeyboard();
}

}  // namespace orvalde
