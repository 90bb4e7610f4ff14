#pragma once

#include "platform/Platform.h"
#include "platform/SystemClock.h"

#include <string>
#include <vector>

namespace orvalde {

// A platform that runs on a simulated clock, installs nothing and shows nothing; it keeps the links
// it was asked to open.
class QuietPlatform final : public Platform {
public:
    explicit QuietPlatform(std::vector<std::string> arguments = {}) : arguments_(std::move(arguments)) {}

    const Clock& SystemClock() const override { return clock; }
    std::vector<std::string> Arguments() const override { return arguments_; }
    std::string ProgramFolder() const override { return "/nonexistent/"; }
    bool InstallFont(const std::string&) override { return false; }
    void RemoveFont(const std::string&) override {}
    void AnnounceFontChange() override {}
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
    void OpenLink(const std::string& target) override { links.push_back(target); }

    SimulatedClock clock{LocalDateTime{2025, 6, 14, 7, 12, 30, 45, 0}};
    std::vector<std::string> links;

private:
    std::vector<std::string> arguments_;
};

}  // namespace orvalde
