#include "platform/DesktopSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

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

TEST(DesktopSettings, AnythingButASmallRegularFileIsNoSettingWithOneLineOnStandardError) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvalde-desktop-odd-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    struct Case { const char* name; std::function<void(const std::filesystem::path&)> make; };
    const Case cases[] = {
        // Opened for reading, a FIFO with no writer waits for one for ever.
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a sparse file of 1 GiB",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "[Desktop]\nScreenSaveUsePassword=1\n";
             std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
         }},
        {"just over 16 KiB",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "[Desktop]\nScreenSaveUsePassword=1\n" << std::string(16 * 1024, ';');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / "Desktop.ini";
        c.make(path);
        testing::internal::CaptureStderr();
        const DesktopValue value = ReadDesktopValue(path.string(), "ScreenSaveUsePassword");
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(value.kind, DesktopValue::Kind::Missing);
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_EQ(error.rfind("orvalde: " + path.string() + " ignored: ", 0), 0u) << error;
        std::filesystem::remove_all(path);
    }
    std::filesystem::remove_all(folder);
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
