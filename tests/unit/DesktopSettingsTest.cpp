#include "platform/DesktopSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace orvalde {
namespace {

TEST(DesktopSettings, ThePasswordSettingIsAnIntegerMissingOrOfAnotherType) {
    using Kind = DesktopValue::Kind;
    struct Case { const char* name; std::optional<std::string> file; Kind kind; long long integer; };
    const Case cases[] = {
        {"no file", std::nullopt, Kind::Missing, 0},
        {"other group", "[General]\nScreenSaveUsePassword=1\n", Kind::Missing, 0},
        {"on", "[Desktop]\nScreenSaveUsePassword=1\n", Kind::Integer, 1},
        {"off", "[Desktop]\nScreenSaveUsePassword=0\n", Kind::Integer, 0},
        {"negative", "[Desktop]\nScreenSaveUsePassword=-3\n", Kind::Integer, -3},
        {"spaces around", "[Desktop]\nScreenSaveUsePassword = 2 \n", Kind::Integer, 2},
        {"a word", "[Desktop]\nScreenSaveUsePassword=yes\n", Kind::OtherType, 0},
        {"hexadecimal", "[Desktop]\nScreenSaveUsePassword=0x1\n", Kind::OtherType, 0},
        {"empty", "[Desktop]\nScreenSaveUsePassword=\n", Kind::OtherType, 0},
        {"a list", "[Desktop]\nScreenSaveUsePassword=1, 2\n", Kind::OtherType, 0},
        {"exponent", "[Desktop]\nScreenSaveUsePassword=1e99\n", Kind::OtherType, 0},
        {"decimal point", "[Desktop]\nScreenSaveUsePassword=1.0\n", Kind::OtherType, 0},
        {"beyond 64 bits", "[Desktop]\nScreenSaveUsePassword=99999999999999999999\n", Kind::OtherType, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file per case: settings files are cached by name within a process.
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("orvalde-desktop-test-" + std::to_string(getpid()) + "-" +
                                            std::to_string(index++) + ".ini");
        if (c.file) std::ofstream(file) << *c.file;
        const DesktopValue value = ReadDesktopValue(file.string(), "ScreenSaveUsePassword");
        EXPECT_EQ(value.kind, c.kind);
        EXPECT_EQ(value.integer, c.integer);
        std::filesystem::remove(file);
    }
}

TEST(DesktopSettings, TheFileLivesInTheUserConfigurationFolder) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> saved = oldConfig ? std::optional<std::string>(oldConfig) : std::nullopt;
    const char* oldHome = std::getenv("HOME");
    const std::string home = oldHome ? oldHome : "";
    setenv("HOME", "/home/ada", 1);
    struct Case { std::optional<std::string> configHome; const char* path; };
    const Case cases[] = {
        {"/srv/conf", "/srv/conf/Orvalde/Desktop.ini"},
        {std::nullopt, "/home/ada/.config/Orvalde/Desktop.ini"},
        {"", "/home/ada/.config/Orvalde/Desktop.ini"},
        {"relative/conf", "/home/ada/.config/Orvalde/Desktop.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configHome.value_or("(unset)"));
        if (c.configHome) {
            setenv("XDG_CONFIG_HOME", c.configHome->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(DesktopSettingsPath(), c.path);
    }
    setenv("HOME", home.c_str(), 1);
    if (saved) {
        setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace orvalde
