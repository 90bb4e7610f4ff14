// Input scripts: one event a line, replayed through the form's handlers.
#include "app/Form1.h"
#include "tools/snapshot/InputScript.h"
#include "app/ManualSecondTimer.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvalde {
namespace {

std::optional<std::vector<InputEvent>> Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return ParseInputScript(in, error);
}

TEST(InputScript, ReadsEveryKindOfEventAndSkipsBlankAndCommentLines) {
    std::string error;
    const auto events = Parse(
        "# a drag, a zoom and a new window size\n"
        "\n"
        "down 10 -20 left\n"
        "   \t\n"
        "  # indented comment\n"
        "move 100 20 left+right\r\n"
        "move 5 6 none\n"
        "move 0 0 middle+left+middle\n"
        "up 100 20 middle\n"
        "wheel -60\n"
        "resize 0 768",
        error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 7u);
    const InputEvent& down = (*events)[0];
    EXPECT_EQ(down.kind, InputEvent::Down);
    EXPECT_EQ(down.x, 10);
    EXPECT_EQ(down.y, -20);
    EXPECT_EQ(down.button, mbLeft);
    EXPECT_EQ((*events)[1].buttons, ssLeft | ssRight);
    EXPECT_EQ((*events)[2].buttons, 0u);
    EXPECT_EQ((*events)[3].buttons, ssLeft | ssMiddle);
    EXPECT_EQ((*events)[4].kind, InputEvent::Up);
    EXPECT_EQ((*events)[4].button, mbMiddle);
    EXPECT_EQ((*events)[5].kind, InputEvent::Wheel);
    EXPECT_EQ((*events)[5].delta, -60);
    EXPECT_EQ((*events)[6].kind, InputEvent::Resize);
    EXPECT_EQ((*events)[6].x, 0);
    EXPECT_EQ((*events)[6].y, 768);
}

TEST(InputScript, AnyOtherLineIsRefusedByItsNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1 2", "line 1: "},
        {"# fine\n\nwheel 120\nDown 1 2 left", "line 4: "},
        {"down 1 2", "line 1: "},
        {"down 1 2 left extra", "line 1: "},
        {"down 1 2 up", "line 1: "},
        {"up one 2 left", "line 1: "},
        {"down 2147483648 0 left", "line 1: "},
        {"move 1 2", "line 1: "},
        {"move 1 2 left+", "line 1: "},
        {"move 1 2 none+left", "line 1: "},
        {"move 1 2 Left", "line 1: "},
        {"move 1.5 2 none", "line 1: "},
        {"wheel", "line 1: "},
        {"wheel 12x", "line 1: "},
        {"resize -1 600", "line 1: "},
        {"resize 800", "line 1: "},
        {"wheel 120\n  wheel 1 2", "line 2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_FALSE(Parse(c.script, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(InputScript, TheRefusalShowsTheLinesOtherBytesEscaped) {
    struct Case { const char* name; std::string script; const char* error; };
    const Case cases[] = {
        {"a terminal escape", "\x1b]0;owned\x07 1 2", "line 1: no such event: \\x1b]0;owned\\x07"},
        {"a NUL inside", std::string("jump\0tail", 9), "line 1: no such event: jump\\x00tail"},
        {"bytes past ASCII", "down 1 2 l\xc3\xa9" "ft", "line 1: BUTTON is left, right or middle, not l\\xc3\\xa9ft"},
        {"a backslash itself", "move 1 2 \\x41", "line 1: BUTTONS is none or left, right, middle joined by +, not \\x5cx41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Parse(c.script, error));
        EXPECT_EQ(error, c.error);
    }
}

// An input as good as endless, such as /dev/zero or a program writing for ever: 32 MiB of a pattern,
// so that a reader without limits fails the test rather than the machine.
class EndlessInput : public std::streambuf {
public:
    explicit EndlessInput(std::string pattern) : pattern_(std::move(pattern)) {}

protected:
    int_type underflow() override {
        if (given_ >= (std::size_t{32} << 20)) return traits_type::eof();
        given_ += pattern_.size();
        setg(pattern_.data(), pattern_.data(), pattern_.data() + pattern_.size());
        return traits_type::to_int_type(pattern_.front());
    }

private:
    std::string pattern_;
    std::size_t given_ = 0;
};

TEST(InputScript, AnEndlessLineOrScriptIsRefusedRatherThanReadIntoMemory) {
    struct Case { const char* name; std::string pattern; const char* error; };
    const Case cases[] = {
        {"NUL bytes without a newline", std::string(64, '\0'), "line 1: longer than 4096 bytes"},
        {"events without end", "wheel 120\n", "line 1000001: more than 1000000 events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessInput endless(c.pattern);
        std::istream in(&endless);
        std::string error;
        EXPECT_FALSE(ParseInputScript(in, error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_TRUE(Parse("#" + std::string(4095, 'x') + "\nwheel 1", error)) << "a line of 4096 bytes is read: " << error;
    EXPECT_FALSE(Parse("#" + std::string(4096, 'x') + "\nwheel 1", error));
    EXPECT_EQ(error, "line 1: longer than 4096 bytes");
}

TEST(InputScript, ReplayRunsTheFormsHandlersInOrder) {
    FakePlatform platform{{}};
    ManualSecondTimer timer;
    TForm1 form(platform, timer, {});
    std::string error;
    const auto events = Parse(
        "move 40 40 none\n"     // remembered, no orbit
        "down 0 0 right\n"      // remembered from any button
        "up 0 0 right\n"        // a release changes nothing
        "move 90 0 left\n"      // a quarter turn to the left side
        "wheel 120\n"
        "resize 1024 768\n",
        error);
    ASSERT_TRUE(events) << error;
    ReplayInput(*events, form);
    EXPECT_NEAR(form.Scene.Camera->Position.x, -220.f, 2e-3f);
    EXPECT_NEAR(form.Scene.Camera->Position.z, 0.f, 2e-3f);
    EXPECT_NEAR(form.Scene.Camera->FocalLength(), 341.3333f, 1e-3f);
    EXPECT_EQ(form.Scene.MyFon->Width, 1024.f);
    EXPECT_EQ(form.Scene.MyFon->Position, (Vec3f{512.f, 384.f, 0.f}));
    EXPECT_EQ(form.LastMouseX, 90);
}

}  // namespace
}  // namespace orvalde
