#pragma once

#include "app/FrameRateOverlay.h"
#include "app/RunningClock.h"
#include "app/ThreadSecondTimer.h"
#include "host/HackOptions.h"
#include "platform/QtPlatform.h"
#include "platform/SystemClock.h"
#include "platform/x11/X11Window.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QOpenGLPaintDevice;

namespace orvalde {

class ViewerWindow;

// The clock drawn into a window it does not own: the scene runs as with /s, in a child window that
// covers the given one and follows its size. Nothing here grabs input, locks or ends on a key.
// Without a target it runs in a top-level window of its own, which ends the program when closed.
// Needs a QGuiApplication on xcb.
class ClockHack {
public:
    // The watcher of the target window, made before the window was looked up; made here when not given.
    ClockHack(const HackOptions& options, std::optional<std::uint32_t> target,
              std::unique_ptr<X11WindowWatcher> watcher = nullptr);
    ~ClockHack();
    ClockHack(const ClockHack&) = delete;
    ClockHack& operator=(const ClockHack&) = delete;

    // Start-up as with /s; false, with the reason told through OnError, when it fails. A target that went
    // away meanwhile is no failure: the clock is never shown, and the loop ends on the watcher's notice.
    bool Start();

    // Frames as the screen refreshes instead of after the hack's delay: for a saver's window, drawn
    // for another process. Set before Start.
    void FollowTheRefreshRate() { followRefreshRate_ = true; }

    TForm1& Form() { return form_; }
    RunningClock& Running() { return running_; }
    ViewerWindow& Viewer() { return *viewer_; }
    QtPlatform& Services() { return platform_; }

    // Where errors go, as the text of an error box; standard error unless set.
    std::function<void(const std::string& message)> OnError;

private:
    void Frame();
    void Resized(X11WindowSize size);
    void DrawFrameRate(int widthPx, int heightPx);

    HackOptions options_;
    std::optional<std::uint32_t> target_;
    SystemClock clock_;
    QtPlatform platform_;
    ThreadSecondTimer secondTimer_;
    RunningClock running_;
    TForm1& form_ = running_.Form();
    std::unique_ptr<ViewerWindow> viewer_;
    std::unique_ptr<X11WindowWatcher> watcher_;
    QTimer frames_;
    FrameRateMeter frameRate_;
    std::unique_ptr<QOpenGLPaintDevice> overlay_;
    bool followRefreshRate_ = false;
};

// The given window's size is in device pixels, and so is everything drawn into it: Qt must not scale
// its geometry by a desktop factor (QT_SCALE_FACTOR, Xft.dpi) as if it were in logical units. Called
// before the application is made.
void DrawInDevicePixels();

}  // namespace orvalde
