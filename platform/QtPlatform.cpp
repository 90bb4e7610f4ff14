#include "platform/QtPlatform.h"

#include "platform/DialogOverSaver.h"
#include "platform/PasswordPrompt.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QMessageBox>
#include <QString>
#include <QUrl>

#include <cstdio>

namespace orvalde {

namespace {

// Long enough to read two words, short enough not to keep the clock waiting.
constexpr int kWrongPasswordMilliseconds = 1500;
// Longer: the reason is a sentence to read.
constexpr int kCannotCheckMilliseconds = 3000;

// The largest font families ship in files of a few tens of MiB.
constexpr uint64_t kMaxFontFileBytes = uint64_t{64} << 20;

QString Title() { return QString::fromStdString(ApplicationTitle(RunningProgramPath())); }

// Boxes stay above a top-most screen saver and can be answered there; on Wayland only as a child of
// the window that has the keys.
void ShowBox(QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, Title(), QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    ExecOverSaver(box);
}

}  // namespace

QtPlatform::QtPlatform(const Clock& clock, std::vector<std::string> arguments)
    : clock_(clock), arguments_(std::move(arguments)) {}

std::string QtPlatform::ProgramFolder() const { return RunningProgramFolder(); }

// The file is read here rather than by Qt, which would wait forever on a FIFO and read a device without end.
bool QtPlatform::InstallFont(const std::string& path) {
    const FileContents file = ReadRegularFile(path, kMaxFontFileBytes);
    if (file.result != FileRead::Ok) return false;
    const QByteArray bytes(reinterpret_cast<const char*>(file.bytes.data()), static_cast<qsizetype>(file.bytes.size()));
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0) return false;
    installedFonts_[path] = id;
    return true;
}

void QtPlatform::RemoveFont(const std::string& path) {
    const auto it = installedFonts_.find(path);
    if (it == installedFonts_.end()) return;
    QFontDatabase::removeApplicationFont(it->second);
    installedFonts_.erase(it);
}

// Application fonts belong to this process alone, so no other window needs telling.
void QtPlatform::AnnounceFontChange() {}

void QtPlatform::ShowMessage(const std::string& text) {
    if (OnBox) {
        OnBox(text, false);
        return;
    }
    if (!interactive_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    ShowBox(QMessageBox::NoIcon, text);
}

void QtPlatform::ShowError(const std::string& text) {
    if (OnBox) {
        OnBox(text, true);
        return;
    }
    if (!interactive_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    ShowBox(QMessageBox::Critical, text);
}

InstanceLockAttempt QtPlatform::TakeInstanceLock(const std::string& name) {
    InstanceLockAttempt attempt = TakeFileInstanceLock(name);
    if (!attempt.failure.empty())
        std::fprintf(stderr, "orvalde: running without the single-instance lock: %s\n", attempt.failure.c_str());
    return attempt;
}

DesktopValue QtPlatform::ReadDesktopValue(const std::string& name) const {
    return orvalde::ReadDesktopValue(DesktopSettingsPath(), name);
}

// A check that cannot run opens nothing: the prompt says why, and the next attempt tries again.
PasswordVerdict QtPlatform::VerifyScreenSavePassword(const std::string& notice) {
    PasswordPrompt prompt(notice);
    bool asked = false;
    bool answered = false;
    std::string reason;
    const PasswordVerdict verdict = CheckPasswordWithPam(
        {"orvalde", {}}, RunningUserName(),
        [&](const std::string& question, SecretText& answer) {
            asked = true;
            answered = prompt.Ask(question, answer);
            return answered;
        },
        &reason);
    // Said in the prompt rather than by its closing; a dismissed prompt was no attempt.
    const bool attempted = answered || !asked;
    if (verdict == PasswordVerdict::Wrong && answered) prompt.Tell("Wrong password", kWrongPasswordMilliseconds);
    if (verdict == PasswordVerdict::Unavailable && attempted) {
        // Standard error too, where whoever keeps the machine finds it.
        std::fprintf(stderr, "orvalde: the password cannot be checked: %s\n", reason.c_str());
        prompt.Tell("The password cannot be checked: " + reason, kCannotCheckMilliseconds);
    }
    return verdict;
}

void QtPlatform::OpenLink(const std::string& target) {
    const QUrl url(QString::fromStdString(target), QUrl::StrictMode);
    if (url.isValid()) QDesktopServices::openUrl(url);
}

}  // namespace orvalde
