#pragma once

#include "app/MouseInput.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvalde {

// What the locker tells the process that draws the clock, a line each on its standard input: the window
// to draw into, and the pointer's presses, moves and wheel turns over it, in the window's pixels. Nothing
// else crosses: no key, no text.
struct TargetWindow { std::uint32_t window = 0; };
struct PointerPressed { TMouseButton button = mbLeft; TShiftState shift = 0; int x = 0; int y = 0; };
struct PointerMoved { TShiftState shift = 0; int x = 0; int y = 0; };
struct WheelTurned { TShiftState shift = 0; int delta = 0; };
using LockerLine = std::variant<TargetWindow, PointerPressed, PointerMoved, WheelTurned>;

// What the drawing process answers on its standard output: whether OpenGL 3.3 is there (the first line),
// the boxes of its start-up for the locker to show, and that the frames a benchmark asked for are done.
struct OpenGlReady {};
struct OpenGlMissing { std::string reason; };
struct BoxToShow { std::string text; bool error = false; };
struct FramesReported {};
using DrawingLine = std::variant<OpenGlReady, OpenGlMissing, BoxToShow, FramesReported>;

// Each with its closing newline; reading takes a line without it and refuses anything malformed, out of
// range or followed by more.
std::string WriteLockerLine(const LockerLine& line);
std::optional<LockerLine> ReadLockerLine(std::string_view line);
std::string WriteDrawingLine(const DrawingLine& line);
std::optional<DrawingLine> ReadDrawingLine(std::string_view line);

// Cuts what arrives on a pipe into lines; a line longer than the longest either side writes is dropped
// whole, so a process gone wrong cannot make the other keep all it sends.
class LineCutter {
public:
    static constexpr std::size_t kLongest = 4096;
    void Add(std::string_view bytes);
    std::optional<std::string> Next();

private:
    std::string pending_;
    bool dropping_ = false;
};

}  // namespace orvalde
