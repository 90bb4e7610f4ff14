#pragma once

#include <QWidget>

namespace orvalde {

// A top-level window the program never paints: the X server fills it black, and no picture of it is
// kept here. A window's picture costs four bytes a pixel, 8 MB for a 1920x1080 screen and 33 MB for a
// 3840x2160 one, for windows that show nothing of their own: the black covers of other screens, and
// the full-screen main window, which the clock's viewer covers from its first frame. A Wayland
// compositor fills nothing, so there the window is painted black after all.
class UnpaintedWindow : public QWidget {
public:
    explicit UnpaintedWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // From now on: called before the window is first shown.
    void LeaveUnpainted();

protected:
    QPaintEngine* paintEngine() const override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool unpainted_ = false;
};

}  // namespace orvalde
