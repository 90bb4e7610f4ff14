#pragma once

#include "host/ScreenSaver.h"
#include "platform/SaverWindowSystem.h"
#include "platform/UnpaintedWindow.h"

#include <memory>

namespace orvalde {

class DrawingProcess;

// The locker's full-screen window: black, held and kept on top by the window system's strategy, with the
// clock drawn into it by the drawing process, to which it hands the pointer's presses, moves and wheel
// turns. Keys run the close request; the drawing never sees one.
class LockerWindow : public UnpaintedWindow {
public:
    LockerWindow(Platform& platform, DrawingProcess& drawing);
    ~LockerWindow() override;

    bool Ending() const { return windowSystem_->Ending(); }
    int ExitStatus() const { return windowSystem_->ExitStatus(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Platform& platform_;
    DrawingProcess& drawing_;
    std::unique_ptr<SaverWindowSystem> windowSystem_ = MakeSaverWindowSystem(*this, true);

public:
    // Declared last: it is built once the window is, and freed first, releasing the single-instance lock.
    TScreenSaver ScreenSaver1{platform_, *windowSystem_};
};

}  // namespace orvalde
