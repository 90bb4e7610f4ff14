#pragma once

#include "app/MouseInput.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace orvalde {

class TForm1;

// One line of an input script: a pointer event over the viewer, a wheel turn or a new outer window size.
struct InputEvent {
    enum Kind { Down, Up, Move, Wheel, Resize };
    Kind kind = Move;
    int x = 0;  // pointer position, or the window's width for a resize
    int y = 0;  // pointer position, or the window's height for a resize
    TMouseButton button = mbLeft;  // down and up
    TShiftState buttons = 0;       // move: the buttons held
    int delta = 0;                 // wheel: 120 per notch, positive away from the user
};

// Reads one event a line: "down X Y BUTTON", "up X Y BUTTON", "move X Y BUTTONS", "wheel DELTA",
// "resize W H", where BUTTON is left, right or middle and BUTTONS is none or such names joined by +.
// Blank lines and lines starting with # are skipped. Any other line returns nothing, with an error
// naming its number.
std::optional<std::vector<InputEvent>> ParseInputScript(std::istream& in, std::string& error);

// The same from a file, or from standard input for "-".
std::optional<std::vector<InputEvent>> ReadInputScript(const std::string& source, std::string& error);

// Runs the events through the form's handlers in order. A release has no handler: it changes nothing.
void ReplayInput(const std::vector<InputEvent>& events, TForm1& form);

}  // namespace orvalde
