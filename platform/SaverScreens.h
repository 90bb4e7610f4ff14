#pragma once

#include <memory>
#include <vector>

class QScreen;

namespace orvalde {

class UnpaintedWindow;

// Borderless and top-most over the whole screen the window starts on, sized before it is first shown so
// that the first frame already covers it; that screen.
QScreen& ShapeOverItsScreen(UnpaintedWindow& window, bool unpainted);

// A black top-most window over every screen but that one. With askFullScreen they also ask for the
// full-screen state, the only way to place a window on a Wayland output.
std::vector<std::unique_ptr<UnpaintedWindow>> CoversOfOtherScreens(const QScreen& screen, bool askFullScreen);

// The mouse cursor over every window of the program, hidden or shown, each change made once.
class ProgramCursor {
public:
    void Show(bool show);

private:
    bool hidden_ = false;
};

}  // namespace orvalde
