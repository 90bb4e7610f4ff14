/*
 * Turns the messages between the locker and its drawing process into text lines and back. Each
 * message is a keyword followed by its fields, separated by single spaces; free text comes last
 * and is escaped so that it stays on one line. The readers check the keyword, the number of fields
 * and each range, and give none for a line they refuse. LineCutter stands before them and rebuilds
 * whole lines from pipe reads of any size. A change to one writer needs the same change in its
 * reader.
 */
#include "app/DrawingLines.h"

#include <charconv>
#include <vector>

namespace orvalde {

namespace {

// The farthest a pixel or a wheel turn can sensibly be; anything beyond is a corrupt line.
constexpr long long kLargest = 1'000'000;
// Serves both as the upper limit and as the mask of accepted bits in Shift.
constexpr TShiftState kAllShiftFlags = ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle;

// "move 0 10 20" gives four words. Two spaces in a row give an empty word between them, which
// Number then refuses. The words are views into the line and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

// The number must fill the whole word, so "12px" and an empty word are refused, as is a value too
// large for long long. Both limits are included.
std::optional<long long> Number(std::string_view word, long long lowest, long long highest) {
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < lowest || value > highest) return std::nullopt;
    return value;
}

std::optional<TShiftState> Shift(std::string_view word) {
    const std::optional<long long> value = Number(word, 0, kAllShiftFlags);
    // The range check alone would let through a value below the limit with a bit that belongs to
    // no flag.
    if (!value || (static_cast<TShiftState>(*value) & ~kAllShiftFlags) != 0) return std::nullopt;
    return static_cast<TShiftState>(*value);
}

// The limit of a million either way also makes the narrowing to int lossless. Wheel turns pass
// through here as well.
std::optional<int> Pixel(std::string_view word) {
    const std::optional<long long> value = Number(word, -kLargest, kLargest);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// Box texts keep their line breaks, written as \n, and their backslashes, as \\.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            // Doubling keeps a backslash followed by the letter n apart from a line break: the
            // first is written as \\n, the second as \n.
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Reverses Escaped. Any other character after a backslash makes the whole text invalid, since
// Escaped never writes one.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i == text.size()) return std::nullopt;
        if (text[i] == 'n') {
            plain += '\n';
        } else if (text[i] == '\\') {
            plain += '\\';
        } else {
            return std::nullopt;
        }
    }
    return plain;
}

// The line must be longer than the word, as substr throws when the start lies past the end.
// ReadDrawingLine checks this first.
std::string_view After(std::string_view line, std::string_view word) { return line.substr(word.size() + 1); }

}  // namespace

// The visitor has one overload for each message, so a new type in the variant does not compile
// until it gets its own. A move without flags to 10, 20 becomes "move 0 10 20".
std::string WriteLockerLine(const LockerLine& line) {
    struct Writer {
        std::string operator()(const TargetWindow& l) const { return "window " + std::to_string(l.window) + "\n"; }
        std::string operator()(const PointerPressed& l) const {
            return "press " + std::to_string(int(l.button)) + " " + std::to_string(l.shift) + " " + std::to_string(l.x) +
                   " " + std::to_string(l.y) + "\n";
        }
        std::string operator()(const PointerMoved& l) const {
            return "move " + std::to_string(l.shift) + " " + std::to_string(l.x) + " " + std::to_string(l.y) + "\n";
        }
        std::string operator()(const WheelTurned& l) const {
            return "wheel " + std::to_string(l.shift) + " " + std::to_string(l.delta) + "\n";
        }
    };
    return std::visit(Writer{}, line);
}

std::optional<LockerLine> ReadLockerLine(std::string_view line) {
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) return std::nullopt;
    if (w[0] == "window" && w.size() == 2) {
        // Zero is refused because it stands for no window yet in DrawingProcess.
        const std::optional<long long> id = Number(w[1], 1, UINT32_MAX);
        if (id) return TargetWindow{static_cast<std::uint32_t>(*id)};
    } else if (w[0] == "press" && w.size() == 5) {
        const std::optional<long long> button = Number(w[1], mbLeft, mbMiddle);
        const std::optional<TShiftState> shift = Shift(w[2]);
        const std::optional<int> x = Pixel(w[3]), y = Pixel(w[4]);
        // One bad field drops the whole press; no default is put in its place.
        if (button && shift && x && y) return PointerPressed{static_cast<TMouseButton>(*button), *shift, *x, *y};
    } else if (w[0] == "move" && w.size() == 4) {
        const std::optional<TShiftState> shift = Shift(w[1]);
        const std::optional<int> x = Pixel(w[2]), y = Pixel(w[3]);
        if (shift && x && y) return PointerMoved{*shift, *x, *y};
    } else if (w[0] == "wheel" && w.size() == 3) {
        const std::optional<TShiftState> shift = Shift(w[1]);
        const std::optional<int> delta = Pixel(w[2]);
        if (shift && delta) return WheelTurned{*shift, *delta};
    }
    return std::nullopt;
}

std::string WriteDrawingLine(const DrawingLine& line) {
    struct Writer {
        std::string operator()(const OpenGlReady&) const { return "opengl\n"; }
        std::string operator()(const OpenGlMissing& l) const { return "no-opengl " + Escaped(l.reason) + "\n"; }
        std::string operator()(const BoxToShow& l) const {
            return (l.error ? "error " : "message ") + Escaped(l.text) + "\n";
        }
        std::string operator()(const FramesReported&) const { return "frames-reported\n"; }
    };
    return std::visit(Writer{}, line);
}

// The two messages without text must match the entire line. The others are split at the first
// space only, so their text may contain more spaces.
std::optional<DrawingLine> ReadDrawingLine(std::string_view line) {
    if (line == "opengl") return OpenGlReady{};
    if (line == "frames-reported") return FramesReported{};
    const std::string_view word = line.substr(0, line.find(' '));
    // Without a space the word is the whole line, and there is no text to take.
    if (word.size() == line.size()) return std::nullopt;
    const std::optional<std::string> text = Unescaped(After(line, word));
    if (!text) return std::nullopt;
    if (word == "no-opengl") return OpenGlMissing{*text};
    if (word == "message") return BoxToShow{*text, false};
    if (word == "error") return BoxToShow{*text, true};
    return std::nullopt;
}

void LineCutter::Add(std::string_view bytes) { pending_.append(bytes); }

// Call it until it gives none, because one Add may bring several lines. An unfinished line stays
// pending for the next Add.
std::optional<std::string> LineCutter::Next() {
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end == std::string::npos) {
            // The start of an overlong line is thrown away as it comes, and the rest up to its end after it.
            if (pending_.size() > kLongest) {
                pending_.clear();
                dropping_ = true;
            }
            return std::nullopt;
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        // After 5000 bytes without a newline the start is already gone. If "abc" and a newline
        // follow, "abc" is the tail of that line and is dropped too; the line after it is returned
        // normally.
        if (dropping_ || line.size() > kLongest) {
            dropping_ = false;
            continue;
        }
        return line;
    }
}

}  // namespace orvalde
