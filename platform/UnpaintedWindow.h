#pragma once

#include <QWidget>

namespace orvalde {

// A top-level window the program may leave unpainted: no picture of it is kept here, and the window
// system's strategy has the display fill it black. A window's picture costs four bytes a pixel, 8 MB
// for a 1920x1080 screen and 33 MB for a 3840x2160 one, for windows that show nothing of their own: the
// black covers of other screens, and the full-screen main window, which the clock's viewer covers from
// its first frame.
class UnpaintedWindow : public QWidget {
public:
    explicit UnpaintedWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // From now on: called before the window is first shown.
    void LeaveUnpainted();
    bool Unpainted() const { return unpainted_; }
    // Drops the native window, which another client may have destroyed; the next show makes a new one.
    void MakeNativeWindowAnew() { destroy(); }

protected:
    QPaintEngine* paintEngine() const override;
    void changeEvent(QEvent* event) override;

private:
    bool unpainted_ = false;
};

}  // namespace orvalde
