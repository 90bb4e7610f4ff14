#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvalde {

// The X11 side of drawing into a window another program owns. Needs a QGuiApplication on xcb.
struct X11WindowSize {
    int width = 0;
    int height = 0;
};

// The root window of the default screen.
std::uint32_t X11RootWindow();
// Whether the id names a window now (a pixmap has a geometry too, but is no window).
bool X11IsWindow(std::uint32_t window);
// The window's size now; none when it does not exist.
std::optional<X11WindowSize> X11WindowGeometry(std::uint32_t window);
// The window's parent now; none when it does not exist.
std::optional<std::uint32_t> X11ParentOf(std::uint32_t window);
// Moves a window of this program into one it does not own, at its top-left corner.
void X11Reparent(std::uint32_t window, std::uint32_t parent);
// Has the X server fill the window black wherever nothing is drawn over it, from now on.
void X11FillBlack(std::uint32_t window);

// Tells when a window this program does not own changes size or goes away. Selecting its structure
// events adds to whatever this program already selected there (Qt watches the root window, too).
class X11WindowWatcher : public QAbstractNativeEventFilter {
public:
    explicit X11WindowWatcher(std::uint32_t window);
    ~X11WindowWatcher() override;
    X11WindowWatcher(const X11WindowWatcher&) = delete;
    X11WindowWatcher& operator=(const X11WindowWatcher&) = delete;

    std::function<void(X11WindowSize)> OnResized;
    std::function<void()> OnDestroyed;

    // Whether its events are selected: false when the window was gone before it could be watched.
    bool Watching() const { return watching_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t window_;
    bool watching_ = false;
};

}  // namespace orvalde
