#include "tools/snapshot/InputScript.h"

#include "app/Form1.h"
#include "host/PrintableText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace orvalde {

namespace {

bool ParseInt(const std::string& text, long low, long high, int& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

std::optional<TMouseButton> ButtonNamed(const std::string& name) {
    if (name == "left") return mbLeft;
    if (name == "right") return mbRight;
    if (name == "middle") return mbMiddle;
    return std::nullopt;
}

TShiftState HeldFlag(TMouseButton button) {
    switch (button) {
        case mbLeft: return ssLeft;
        case mbRight: return ssRight;
        case mbMiddle: return ssMiddle;
    }
    return 0;
}

// "none", or button names joined by "+".
std::optional<TShiftState> ButtonsNamed(const std::string& names) {
    if (names == "none") return TShiftState{0};
    TShiftState held = 0;
    std::string::size_type start = 0;
    while (true) {
        const auto plus = names.find('+', start);
        const auto button = ButtonNamed(names.substr(start, plus == std::string::npos ? plus : plus - start));
        if (!button) return std::nullopt;
        held |= HeldFlag(*button);
        if (plus == std::string::npos) return held;
        start = plus + 1;
    }
}

// The longest line read: an event takes a few dozen bytes, and an endless line (/dev/zero) must not
// take all memory.
constexpr std::size_t kMaxLineBytes = 4096;
// As many events as --frames allows frames: an endless script must not take all memory either.
constexpr std::size_t kMaxEvents = 1'000'000;

enum class LineRead { Line, End, TooLong };

// The next line without its newline, read no further than kMaxLineBytes.
LineRead NextLine(std::istream& in, std::string& line) {
    line.clear();
    char c = 0;
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n') return LineRead::Line;
        if (line.size() == kMaxLineBytes) return LineRead::TooLong;
        line += c;
    }
    return any ? LineRead::Line : LineRead::End;
}

// Reads one non-blank, non-comment line; false with the reason when it is no event.
bool ParseEvent(const std::vector<std::string>& words, InputEvent& event, std::string& reason) {
    const std::string name = PrintableText(words[0]);
    auto wants = [&](size_t count, const char* form) {
        if (words.size() == count) return true;
        reason = name + " wants " + form;
        return false;
    };
    auto position = [&]() {
        if (ParseInt(words[1], INT_MIN, INT_MAX, event.x) && ParseInt(words[2], INT_MIN, INT_MAX, event.y)) return true;
        reason = "X and Y are whole numbers of pixels";
        return false;
    };
    if (name == "down" || name == "up") {
        event.kind = name == "down" ? InputEvent::Down : InputEvent::Up;
        if (!wants(4, "X Y BUTTON") || !position()) return false;
        const auto button = ButtonNamed(words[3]);
        if (!button) {
            reason = "BUTTON is left, right or middle, not " + PrintableText(words[3]);
            return false;
        }
        event.button = *button;
        return true;
    }
    if (name == "move") {
        event.kind = InputEvent::Move;
        if (!wants(4, "X Y BUTTONS") || !position()) return false;
        const auto held = ButtonsNamed(words[3]);
        if (!held) {
            reason = "BUTTONS is none or left, right, middle joined by +, not " + PrintableText(words[3]);
            return false;
        }
        event.buttons = *held;
        return true;
    }
    if (name == "wheel") {
        event.kind = InputEvent::Wheel;
        if (!wants(2, "DELTA")) return false;
        if (ParseInt(words[1], INT_MIN, INT_MAX, event.delta)) return true;
        reason = "DELTA is a whole number, 120 a notch";
        return false;
    }
    if (name == "resize") {
        event.kind = InputEvent::Resize;
        if (!wants(3, "W H")) return false;
        if (ParseInt(words[1], 0, INT_MAX, event.x) && ParseInt(words[2], 0, INT_MAX, event.y)) return true;
        reason = "W and H are whole numbers of pixels from 0";
        return false;
    }
    reason = "no such event: " + name;
    return false;
}

}  // namespace

std::optional<std::vector<InputEvent>> ParseInputScript(std::istream& in, std::string& error) {
    std::vector<InputEvent> events;
    std::string line;
    for (long number = 1;; ++number) {
        const LineRead read = NextLine(in, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return std::nullopt;
        }
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        if (words.empty() || words[0][0] == '#') continue;
        InputEvent event;
        std::string reason;
        if (!ParseEvent(words, event, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        if (events.size() == kMaxEvents) {
            error = "line " + std::to_string(number) + ": more than " + std::to_string(kMaxEvents) + " events";
            return std::nullopt;
        }
        events.push_back(event);
    }
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return events;
}

std::optional<std::vector<InputEvent>> ReadInputScript(const std::string& source, std::string& error) {
    if (source == "-") return ParseInputScript(std::cin, error);
    std::ifstream file(source);
    if (!file) {
        error = "cannot be opened";
        return std::nullopt;
    }
    return ParseInputScript(file, error);
}

void ReplayInput(const std::vector<InputEvent>& events, TForm1& form) {
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Down: form.GLSceneViewer1MouseDown(e.button, HeldFlag(e.button), e.x, e.y); break;
            case InputEvent::Up: break;
            case InputEvent::Move: form.GLSceneViewer1MouseMove(e.buttons, e.x, e.y); break;
            case InputEvent::Wheel: form.FormMouseWheel(0, e.delta); break;
            case InputEvent::Resize: form.FormResize(e.x, e.y); break;
        }
    }
}

}  // namespace orvalde
