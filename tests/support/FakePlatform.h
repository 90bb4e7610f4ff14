#pragma once

#include "platform/Platform.h"
#include "platform/SystemClock.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvalde {

// The platform for tests: records every service call in order; the font, the lock and the password
// check answer as a test sets them.
class FakePlatform : public Platform {
public:
    explicit FakePlatform(std::vector<std::string> arguments, std::string folder = "/nonexistent-orvalde-folder/")
        : arguments_(std::move(arguments)), folder_(std::move(folder)) {}

    const Clock& InjectedClock() const override { return clock_; }
    std::vector<std::string> Arguments() const override { return arguments_; }
    std::string ProgramFolder() const override { return folder_; }
    bool InstallFont(const std::string& path) override {
        calls.push_back("install " + path);
        return fontInstalls;
    }
    void RemoveFont(const std::string& path) override { calls.push_back("remove " + path); }
    void AnnounceFontChange() override { calls.push_back("announce"); }
    void ShowMessage(const std::string& text) override { calls.push_back("message " + text); }
    void ShowError(const std::string& text) override { calls.push_back("error " + text); }
    void OpenLink(const std::string& target) override { calls.push_back("open " + target); }

    InstanceLockAttempt TakeInstanceLock(const std::string& name) override {
        calls.push_back("lock " + name);
        if (!lockFailure.empty()) return {nullptr, false, lockFailure};
        if (lockTaken) return {nullptr, true, {}};
        lockTaken = true;
        return {std::make_unique<Lock>(*this), false, {}};
    }
    DesktopValue ReadDesktopValue(const std::string& name) const override {
        const auto it = desktop.find(name);
        return it == desktop.end() ? DesktopValue{} : it->second;
    }
    PasswordVerdict VerifyScreenSavePassword(const std::string& notice) override {
        calls.push_back(notice.empty() ? "verify password" : "verify password, telling " + notice);
        return verdict;
    }

    std::vector<std::string> calls;
    bool fontInstalls = true;
    // Set: the lock cannot be had at all, for this reason.
    std::string lockFailure;
    // True while a lock is held, here or by "another instance".
    bool lockTaken = false;
    std::map<std::string, DesktopValue> desktop;
    PasswordVerdict verdict = PasswordVerdict::Right;

private:
    class Lock final : public InstanceLock {
    public:
        explicit Lock(FakePlatform& platform) : platform_(platform) {}
        ~Lock() override { platform_.lockTaken = false; }

    private:
        FakePlatform& platform_;
    };

    SimulatedClock clock_{LocalDateTime{2025, 6, 14, 7, 12, 30, 45, 0}};
    std::vector<std::string> arguments_;
    std::string folder_;
};

}  // namespace orvalde
