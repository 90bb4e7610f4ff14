#include "host/ScreenSaver.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalde {
namespace {

// Records what the host does to the window, in order, into the same list as the platform's calls.
class RecordingWindow final : public SaverWindowSystem {
public:
    explicit RecordingWindow(std::vector<std::string>& calls) : calls_(calls) {}
    void ShapeFullScreen() override { calls_.push_back("full screen"); }
    void HookKeyboard() override { calls_.push_back("hook keys"); }
    void UnhookKeyboard() override { calls_.push_back("unhook keys"); }
    bool KeyCounts(const QKeyEvent&) const override { return true; }
    void ShowCursor(bool show) override { calls_.push_back(show ? "show cursor" : "hide cursor"); }
    PreviewEmbedding EmbedInPreview(std::uint32_t windowId) override {
        calls_.push_back("embed in " + std::to_string(windowId));
        return previewExists ? PreviewEmbedding::Embedded : PreviewEmbedding::NoWindow;
    }
    bool Embedded() const override { return false; }
    bool HoldsTheSeat() const override { return holdsTheSeat; }
    bool PacesFrames() const override { return false; }
    bool HoldsInput() const override { return holdsInput; }
    void Shown() override {}
    void Hidden() override {}
    void RestoreWindow() override { calls_.push_back("restore"); }
    void Close() override {
        MarkClosing();
        calls_.push_back("close");
    }
    void TerminateApplication(int exitStatus, const std::string& reason) override {
        calls_.push_back("terminate " + std::to_string(exitStatus) + (reason.empty() ? "" : " with a reason"));
    }
    bool previewExists = true;
    bool holdsTheSeat = true;
    bool holdsInput = true;

private:
    std::vector<std::string>& calls_;
};

using Calls = std::vector<std::string>;

TEST(ScreenSaverHost, EachLaunchModeShapesTheWindowOrEnds) {
    struct Case { std::vector<std::string> arguments; bool previewExists; Calls calls; };
    const Case cases[] = {
        {{"/s"}, true, {"lock GLScene::ScreenSaver", "full screen", "hook keys", "hide cursor"}},
        {{"x"}, true, {"lock GLScene::ScreenSaver", "full screen", "hook keys", "hide cursor"}},
        {{}, true, {"properties", "terminate 0"}},
        {{"/c:5678"}, true, {"properties", "terminate 0"}},
        {{"/a", "1234"}, true, {"terminate 0"}},
        {{"/p", "4242"}, true, {"embed in 4242"}},
        {{"/p", "4242"}, false, {"embed in 4242", "terminate 1 with a reason"}},
        {{"/p", "abc"}, true, {"terminate 1 with a reason"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front() + " " + std::to_string(c.arguments.size()));
        FakePlatform platform(c.arguments);
        RecordingWindow window(platform.calls);
        window.previewExists = c.previewExists;
        TScreenSaver host(platform, window);
        host.OnPropertiesRequested = [&] { platform.calls.push_back("properties"); };
        host.Loaded();
        EXPECT_EQ(platform.calls, c.calls);
    }
}

TEST(ScreenSaverHost, ASecondInstanceEndsUnshapedAndTheLockLivesWithTheHost) {
    FakePlatform platform({"/s"});
    RecordingWindow window(platform.calls);
    {
        TScreenSaver first(platform, window);
        first.Loaded();
        platform.calls.clear();
        TScreenSaver second(platform, window);
        second.Loaded();
        EXPECT_EQ(platform.calls, (Calls{"lock GLScene::ScreenSaver", "terminate 0"}));
        EXPECT_TRUE(platform.lockTaken);
    }
    EXPECT_FALSE(platform.lockTaken) << "the lock is released with the host";
}

TEST(ScreenSaverHost, ALockThatCannotBeHadLeavesTheSaverRunning) {
    FakePlatform platform({"/s"});
    platform.lockFailure = "the folder is writable by others";
    RecordingWindow window(platform.calls);
    TScreenSaver host(platform, window);
    host.Loaded();
    EXPECT_EQ(platform.calls, (Calls{"lock GLScene::ScreenSaver", "full screen", "hook keys", "hide cursor"}));
}

TEST(ScreenSaverHost, TheCloseRequestAsksForThePasswordOnlyWhenTheSettingSaysSo) {
    using Kind = DesktopValue::Kind;
    const Calls dialog{"unhook keys", "show cursor", "verify password", "hide cursor", "hook keys"};
    const Calls closes{"show cursor", "close"};
    auto then = [](Calls first, const Calls& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    struct Case { const char* name; std::optional<DesktopValue> setting; PasswordVerdict verdict; Calls calls; };
    const Case cases[] = {
        {"no setting", std::nullopt, PasswordVerdict::Wrong, closes},
        {"off", DesktopValue{Kind::Integer, 0, {}}, PasswordVerdict::Wrong, closes},
        {"on, right password", DesktopValue{Kind::Integer, 1, {}}, PasswordVerdict::Right, then(dialog, closes)},
        {"any nonzero is on", DesktopValue{Kind::Integer, -7, {}}, PasswordVerdict::Right, then(dialog, closes)},
        {"on, wrong or dismissed: the saver stays", DesktopValue{Kind::Integer, 1, {}}, PasswordVerdict::Wrong, dialog},
        {"on, the check cannot run: the saver stays", DesktopValue{Kind::Integer, 1, {}}, PasswordVerdict::Unavailable,
         dialog},
        {"not an integer: reported, then checked as if on", DesktopValue{Kind::OtherType, 0, {}}, PasswordVerdict::Wrong,
         {"unhook keys", "show cursor", "error Invalid data type for 'ScreenSaveUsePassword'", "verify password",
          "hide cursor", "hook keys"}},
        {"not an integer, right password", DesktopValue{Kind::OtherType, 0, {}}, PasswordVerdict::Right,
         then({"unhook keys", "show cursor", "error Invalid data type for 'ScreenSaveUsePassword'", "verify password",
               "hide cursor", "hook keys"},
              closes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform({"/s"});
        if (c.setting) platform.desktop["ScreenSaveUsePassword"] = *c.setting;
        platform.verdict = c.verdict;
        RecordingWindow window(platform.calls);
        TScreenSaver host(platform, window);
        host.CloseRequest();
        EXPECT_EQ(platform.calls, c.calls);
    }
}

TEST(ScreenSaverHost, NoPromptOpensWhileAnotherProgramHoldsTheKeysOrThePointer) {
    struct Case { const char* name; long long usePassword; Calls calls; };
    const Case cases[] = {
        {"protected: nothing happens", 1, {}},
        {"unprotected: it closes as ever", 0, {"show cursor", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform({"/s"});
        platform.desktop["ScreenSaveUsePassword"] = {DesktopValue::Kind::Integer, c.usePassword, {}};
        RecordingWindow window(platform.calls);
        window.holdsInput = false;
        TScreenSaver host(platform, window);
        host.CloseRequest();
        EXPECT_EQ(platform.calls, c.calls);
    }
}

TEST(ScreenSaverHost, EveryOtherCloseOfTheSaverGoesThroughTheCloseRequest) {
    FakePlatform platform({"/s"});
    platform.desktop["ScreenSaveUsePassword"] = {DesktopValue::Kind::Integer, 1, {}};
    platform.verdict = PasswordVerdict::Wrong;
    RecordingWindow window(platform.calls);
    TScreenSaver host(platform, window);
    EXPECT_TRUE(host.AcceptsClose()) << "before the launch mode is known";
    host.Loaded();
    EXPECT_FALSE(host.AcceptsClose()) << "a window manager's close";
    host.CloseRequest();
    EXPECT_FALSE(host.AcceptsClose()) << "after a wrong password";
    platform.verdict = PasswordVerdict::Right;
    host.CloseRequest();
    EXPECT_TRUE(host.AcceptsClose()) << "the close request's own close";

    FakePlatform configuration({"/c"});
    RecordingWindow dialog(configuration.calls);
    TScreenSaver other(configuration, dialog);
    other.Loaded();
    EXPECT_TRUE(other.AcceptsClose()) << "only the saver is guarded";
}

TEST(ScreenSaverHost, AWindowTakenAwayComesBackWhileAPasswordProtectsIt) {
    struct Case { const char* name; long long usePassword; Calls calls; };
    const Case cases[] = {
        {"protected: shown again", 1, {"restore"}},
        {"unprotected: it ends", 0, {"show cursor", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform({"/s"});
        platform.desktop["ScreenSaveUsePassword"] = {DesktopValue::Kind::Integer, c.usePassword, {}};
        RecordingWindow window(platform.calls);
        TScreenSaver host(platform, window);
        host.Loaded();
        platform.calls.clear();
        ASSERT_TRUE(window.OnWindowLost);
        window.OnWindowLost();
        EXPECT_EQ(platform.calls, c.calls);
    }
}

TEST(ScreenSaverHost, AWindowThatCannotHoldTheSeatSaysOnceThatThePasswordPromptLocksNothing) {
    struct Case { const char* name; bool holdsTheSeat; long long usePassword; bool warned; };
    const Case cases[] = {
        {"X11, password on", true, 1, false},
        {"Wayland, password on", false, 1, true},
        {"Wayland, password off", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform({"/s"});
        platform.desktop["ScreenSaveUsePassword"] = {DesktopValue::Kind::Integer, c.usePassword, {}};
        RecordingWindow window(platform.calls);
        window.holdsTheSeat = c.holdsTheSeat;
        TScreenSaver host(platform, window);
        testing::internal::CaptureStderr();
        host.Loaded();
        host.CloseRequest();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("no session lock") != std::string::npos, c.warned) << said;
        EXPECT_EQ(said.find("no session lock"), said.rfind("no session lock")) << "said more than once";
    }
}

// A settings file no one can read asks for the password, saying why in the prompt every time and on
// standard error once.
TEST(ScreenSaverHost, AnUnreadableSettingsFileAsksForThePasswordAndSaysWhy) {
    FakePlatform platform({"/s"});
    platform.desktop["ScreenSaveUsePassword"] =
        DesktopValue{DesktopValue::Kind::Unreadable, 0, "/home/ada/.config/Orvalde/Desktop.ini: not a regular file"};
    platform.verdict = PasswordVerdict::Wrong;
    RecordingWindow window(platform.calls);
    TScreenSaver host(platform, window);
    const Calls asked{"unhook keys", "show cursor",
                      "verify password, telling The settings cannot be read (/home/ada/.config/Orvalde/Desktop.ini: "
                      "not a regular file), so the password is asked.",
                      "hide cursor", "hook keys"};
    for (const char* request : {"first", "second"}) {
        SCOPED_TRACE(request);
        platform.calls.clear();
        testing::internal::CaptureStderr();
        host.CloseRequest();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(platform.calls, asked);
        EXPECT_EQ(said, std::string(request) == "first"
                            ? "orvalde: the settings cannot be read (/home/ada/.config/Orvalde/Desktop.ini: not a "
                              "regular file); the password is asked\n"
                            : "");
    }
    platform.verdict = PasswordVerdict::Right;
    platform.calls.clear();
    host.CloseRequest();
    EXPECT_EQ(platform.calls.back(), "close");
}

TEST(ScreenSaverHost, AnUnreadablePasswordSettingIsReportedOnTheFirstRequestOnly) {
    FakePlatform platform({"/s"});
    platform.desktop["ScreenSaveUsePassword"] = DesktopValue{DesktopValue::Kind::OtherType, 0, {}};
    platform.verdict = PasswordVerdict::Wrong;
    RecordingWindow window(platform.calls);
    TScreenSaver host(platform, window);
    host.CloseRequest();
    platform.calls.clear();
    host.CloseRequest();
    EXPECT_EQ(platform.calls, (Calls{"unhook keys", "show cursor", "verify password", "hide cursor", "hook keys"}));
}

// The texts are what the X keyboard mapping gives these keys.
TEST(ScreenSaverHost, OnlyAKeyThatProducesACharacterRunsTheCloseRequest) {
    struct Case { const char* name; std::string_view text; bool alt; bool ends; };
    const Case cases[] = {
        {"letter", "a", false, true},
        {"digit", "7", false, true},
        {"space", " ", false, true},
        {"letter beyond ASCII", "\xc3\xa9", false, true},
        {"escape", "\x1b", false, true},
        {"return", "\r", false, true},
        {"backspace", "\b", false, true},
        {"tab", "\t", false, true},
        {"control c", "\x03", false, true},
        {"delete", "\x7f", false, false},
        {"editing key without text, such as Insert or Home", "", false, false},
        {"modifier alone", "", false, false},
        {"alt combination", "f", true, false},
        {"alt with escape", "\x1b", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProducesCharacter(c.text, c.alt), c.ends);
    }
}

}  // namespace
}  // namespace orvalde
