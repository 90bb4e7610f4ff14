#include "host/HackOptions.h"

#include "host/PrintableText.h"

#include <charconv>

namespace orvalde {

namespace {

// "--name" and "-name" are the same option; the value may follow as "=value" or as the next argument.
struct OptionWord {
    std::string name;
    std::optional<std::string> attachedValue;
};

std::optional<OptionWord> SplitOption(const std::string& argument) {
    std::string word;
    if (argument.rfind("--", 0) == 0) word = argument.substr(2);
    else if (argument.rfind('-', 0) == 0) word = argument.substr(1);
    else return std::nullopt;
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) return OptionWord{word, std::nullopt};
    return OptionWord{word.substr(0, equals), word.substr(equals + 1)};
}

bool AsksForHackMode(const std::string& argument) {
    const std::optional<OptionWord> option = SplitOption(argument);
    return option && (option->name == "root" || option->name == "window-id" || option->name == "window" ||
                      option->name == "delay" || option->name == "fps");
}

template <typename Number>
std::optional<Number> ParseWhole(const std::string& text, int base) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<int> ParseDelay(const std::string& text) {
    const std::optional<int> value = ParseWhole<int>(text, 10);
    if (!value || *value < 0 || *value > kMaxDelayMicroseconds) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::uint32_t> ParseWindowId(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::optional<std::uint32_t> id = hex ? ParseWhole<std::uint32_t>(text.substr(2), 16)
                                                : ParseWhole<std::uint32_t>(text, 10);
    if (!id || *id == 0) return std::nullopt;
    return id;
}

HackLaunch ReadHackLaunch(const std::vector<std::string>& arguments,
                          const std::optional<std::string>& xscreensaverWindow) {
    HackLaunch launch;
    const bool environmentSet = xscreensaverWindow && !xscreensaverWindow->empty();
    for (const std::string& argument : arguments) launch.hackMode = launch.hackMode || AsksForHackMode(argument);
    launch.hackMode = launch.hackMode || environmentSet;
    if (!launch.hackMode) return launch;

    std::optional<std::uint32_t> givenId;
    bool root = false;
    for (std::size_t i = 0; i < arguments.size() && launch.error.empty(); ++i) {
        const std::optional<OptionWord> option = SplitOption(arguments[i]);
        if (!option) {
            launch.error = "unexpected argument \"" + PrintableText(arguments[i]) + "\"";
            break;
        }
        const bool takesValue = option->name == "window-id" || option->name == "delay";
        std::string value;
        if (takesValue) {
            if (option->attachedValue) value = *option->attachedValue;
            else if (i + 1 < arguments.size()) value = arguments[++i];
            else launch.error = "--" + PrintableText(option->name) + " needs a value";
        } else if (option->attachedValue) {
            launch.error = "--" + PrintableText(option->name) + " takes no value";
        }
        if (!launch.error.empty()) break;

        if (option->name == "fps") {
            launch.options.showFrameRate = true;
        } else if (option->name == "window-id") {
            givenId = ParseWindowId(value);
            if (!givenId) launch.error = "--window-id: \"" + PrintableText(value) + "\" is not a window id (0x... or decimal)";
        } else if (option->name == "delay") {
            const std::optional<int> delay = ParseDelay(value);
            if (delay) launch.options.delayMicroseconds = *delay;
            else launch.error = "--delay: \"" + PrintableText(value) + "\" is not a number of microseconds up to " +
                                std::to_string(kMaxDelayMicroseconds);
        } else if (option->name == "root") {
            root = true;
        } else if (option->name == "window") {
            root = false;
        } else {
            launch.error = "unknown option \"" + PrintableText(arguments[i]) + "\"";
        }
    }
    if (!launch.error.empty()) return launch;

    if (givenId) {
        launch.options.windowId = givenId;
    } else if (environmentSet) {
        launch.options.windowId = ParseWindowId(*xscreensaverWindow);
        if (!launch.options.windowId)
            launch.error = "XSCREENSAVER_WINDOW: \"" + PrintableText(*xscreensaverWindow) + "\" is not a window id";
    } else {
        launch.options.ownWindow = !root;
    }
    return launch;
}

}  // namespace orvalde
