// The lines between the locker and the process that draws the clock: what one writes the other reads
// back the same, and nothing malformed, out of range or overlong gets through.
#include "app/DrawingLines.h"
#include "app/RestartLimit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalde {
namespace {

TEST(DrawingLines, TheLockersLinesReadBackAsWritten) {
    const LockerLine lines[] = {
        TargetWindow{0x2a00007},
        PointerPressed{mbMiddle, ssLeft | ssCtrl, 0, 1079},
        PointerMoved{ssLeft, -3, 1919},
        WheelTurned{ssShift, -240},
    };
    for (const LockerLine& line : lines) {
        const std::string text = WriteLockerLine(line);
        SCOPED_TRACE(text);
        ASSERT_EQ(text.back(), '\n');
        const std::optional<LockerLine> read = ReadLockerLine(text.substr(0, text.size() - 1));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(WriteLockerLine(*read), text);
    }
}

TEST(DrawingLines, AMalformedLineFromTheLockerIsRefused) {
    const char* refused[] = {
        "", "window", "window 0", "window 4294967296", "window 12 13", "window -5",
        "press 3 0 1 1",          // no fourth button
        "press 0 64 1 1",         // a shift flag no one defined
        "press 0 0 1",            // a position short
        "move 0 1000001 0",       // far off any screen
        "move 0 1 2 3",           // something more
        "move 0 1  2",            // two spaces
        "wheel 0 12x", "key 0 a", "type right horse", "move 0 0x10 0",
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ReadLockerLine(line).has_value());
    }
}

TEST(DrawingLines, TheDrawingsAnswersKeepTheirTextWhole) {
    const DrawingLine lines[] = {
        OpenGlReady{},
        OpenGlMissing{"no OpenGL 3.3: the display offers 2.1"},
        BoxToShow{"Font not install!!!", false},
        BoxToShow{"File not found: \"/x\\\\qv_moon.3ds\"\nsecond line", true},
        FramesReported{},
    };
    for (const DrawingLine& line : lines) {
        const std::string text = WriteDrawingLine(line);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
        const std::optional<DrawingLine> read = ReadDrawingLine(text.substr(0, text.size() - 1));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(WriteDrawingLine(*read), text);
    }
    for (const char* refused : {"opengl now", "message", "error bad \\x escape", "message ends in \\", "shout hi"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ReadDrawingLine(refused).has_value());
    }
}

TEST(DrawingLines, LinesAreCutWhereverTheBytesBreakAndOverlongOnesAreDroppedWhole) {
    LineCutter cutter;
    cutter.Add("move 0 1 2\nmo");
    EXPECT_EQ(cutter.Next(), "move 0 1 2");
    EXPECT_EQ(cutter.Next(), std::nullopt);
    cutter.Add("ve 0 3 4\n");
    EXPECT_EQ(cutter.Next(), "move 0 3 4");

    cutter.Add(std::string(LineCutter::kLongest + 10, 'x'));
    EXPECT_EQ(cutter.Next(), std::nullopt);
    cutter.Add(std::string(100, 'y') + "\nwheel 0 120\n");
    EXPECT_EQ(cutter.Next(), "wheel 0 120") << "the rest of the overlong line went with it";
    EXPECT_EQ(cutter.Next(), std::nullopt);
}

TEST(RestartLimit, ThreeRestartsWithinAnyMinuteAndNoMore) {
    struct Case { const char* name; std::vector<double> restarts; std::vector<bool> allowed; };
    const Case cases[] = {
        {"three quick ones, the fourth refused", {0, 1, 2, 3}, {true, true, true, false}},
        {"a minute after the first, one more", {0, 1, 2, 60, 60.5}, {true, true, true, true, false}},
        {"spread out, no end to them", {0, 30, 61, 92, 123}, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartLimit limit;
        std::vector<bool> allowed;
        for (const double at : c.restarts) allowed.push_back(limit.Allow(at));
        EXPECT_EQ(allowed, c.allowed);
    }
}

}  // namespace
}  // namespace orvalde
