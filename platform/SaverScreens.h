#pragma once

#include <memory>
#include <vector>

class QScreen;

namespace orvalde {

class UnpaintedWindow;

// Borderless and top-most over the whole screen the window starts on, sized before it is first shown so
// that the first frame already covers it; that screen.
QScreen& ShapeOverItsScreen(UnpaintedWindow& window);

// A borderless top-most window without a cursor over every screen but that one; the window system's
// strategy makes them black.
std::vector<std::unique_ptr<UnpaintedWindow>> CoversOfOtherScreens(const QScreen& screen);
// One such window over the screen.
std::unique_ptr<UnpaintedWindow> CoverOf(QScreen& screen);

// The mouse cursor over every window of the program, hidden or shown, each change made once.
class ProgramCursor {
public:
    void Show(bool show);

private:
    bool hidden_ = false;
};

}  // namespace orvalde
