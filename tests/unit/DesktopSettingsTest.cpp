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

// Only a file that is not there is no setting: whatever is there but cannot be read as settings must
// not turn the password off, and says why.
TEST(DesktopSettings, AFileThatIsThereButCannotBeReadAsSettingsIsUnreadableWithTheReason) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("orvalde-desktop-odd-" + std::to_string(getpid()));
    const fs::path path = folder / "Orvalde" / "Desktop.ini";
    const bool root = geteuid() == 0;  // reads what its mode forbids
    using Kind = DesktopValue::Kind;
    struct Case { const char* name; std::function<void(const fs::path&)> make; Kind kind; const char* says; };
    const auto text = [](std::string bytes) { return [bytes](const fs::path& p) { std::ofstream(p) << bytes; }; };
    const Case cases[] = {
        {"no file", [](const fs::path&) {}, Kind::Missing, nullptr},
        {"no folder", [](const fs::path& p) { fs::remove_all(p.parent_path()); }, Kind::Missing, nullptr},
        // Opened for reading, a FIFO with no writer waits for one for ever.
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, Kind::Unreadable,
         "not a regular file"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, Kind::Unreadable, "not a regular file"},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Kind::Unreadable,
         "not a regular file"},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }, Kind::Unreadable, "symbolic links"},
        {"a sparse file of 1 GiB",
         [](const fs::path& p) {
             std::ofstream(p) << "[Desktop]\nScreenSaveUsePassword=0\n";
             fs::resize_file(p, std::uintmax_t{1} << 30);
         },
         Kind::Unreadable, "larger than 16 KiB"},
        {"just over 16 KiB", text("[Desktop]\nScreenSaveUsePassword=0\n" + std::string(16 * 1024, ';')),
         Kind::Unreadable, "larger than 16 KiB"},
        {"UTF-16 with its mark", text(std::string("\xff\xfe[\0D\0]\0", 8)), Kind::Unreadable, "UTF-16"},
        {"UTF-16 big-endian", text(std::string("\xfe\xff\0[\0D\0]", 8)), Kind::Unreadable, "UTF-16"},
        {"a NUL byte", text(std::string("[Desktop]\nScreenSaveUsePassword=0\0\n", 35)), Kind::Unreadable, "NUL"},
        {"Latin-1, not UTF-8", text("[Desktop]\n; r\xe9glages\nScreenSaveUsePassword=0\n"), Kind::Unreadable,
         "not UTF-8"},
        {"a line that is no setting", text("[Desktop]\nScreenSaveUsePassword 0\n"), Kind::Unreadable,
         "line 2 is no setting"},
        {"a key without a name", text("[Desktop]\n=0\n"), Kind::Unreadable, "line 2 is no setting"},
        {"a UTF-8 mark is skipped", text("\xef\xbb\xbf[Desktop]\nScreenSaveUsePassword=1\n"), Kind::Integer, nullptr},
        {"the group and key in any case", text("[desktop]\nscreensaveusepassword=1\n"), Kind::Integer, nullptr},
        {"a mode that forbids reading", root ? std::function<void(const fs::path&)>{}
                                             : [](const fs::path& p) {
                                                   std::ofstream(p) << "[Desktop]\nScreenSaveUsePassword=0\n";
                                                   fs::permissions(p, fs::perms::none);
                                               },
         Kind::Unreadable, "Permission denied"},
        {"a folder that forbids reading", root ? std::function<void(const fs::path&)>{}
                                               : [](const fs::path& p) {
                                                     std::ofstream(p) << "[Desktop]\nScreenSaveUsePassword=0\n";
                                                     fs::permissions(p.parent_path(), fs::perms::none);
                                                 },
         Kind::Unreadable, "Permission denied"},
    };
    for (const Case& c : cases) {
        if (!c.make) continue;  // root reads past any mode
        SCOPED_TRACE(c.name);
        fs::create_directories(path.parent_path());
        c.make(path);
        testing::internal::CaptureStderr();
        const DesktopValue value = ReadDesktopValue(path.string(), "ScreenSaveUsePassword");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the host tells, once";
        EXPECT_EQ(value.kind, c.kind);
        if (c.kind == Kind::Integer) {
            EXPECT_EQ(value.integer, 1);
        }
        if (c.says != nullptr) {
            EXPECT_EQ(value.reason.rfind(path.string() + ": ", 0), 0u) << value.reason;
            EXPECT_NE(value.reason.find(c.says), std::string::npos) << value.reason;
        }
        if (fs::exists(path.parent_path())) fs::permissions(path.parent_path(), fs::perms::owner_all);
        fs::remove_all(folder);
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
