#include "app/LockerWindow.h"

#include "app/DrawingProcess.h"
#include "app/SaverWindowEvents.h"
#include "app/ViewerInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace orvalde {

namespace {

int Pixel(double position) { return static_cast<int>(std::floor(position)); }

}  // namespace

LockerWindow::LockerWindow(Platform& platform, DrawingProcess& drawing) : platform_(platform), drawing_(drawing) {
    setObjectName("Form1");
    setWindowTitle("Orvalde");
    setGeometry(297, 176, 781, 584);
    // Every move, as the clock's viewer saw them: the drag starts from the last place the pointer was.
    setMouseTracking(true);
}

LockerWindow::~LockerWindow() { windowSystem_->ShowCursor(true); }

void LockerWindow::mousePressEvent(QMouseEvent* event) {
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    if (!button) return;
    drawing_.Send(PointerPressed{*button, ShiftStateOf(event->buttons(), event->modifiers()),
                                 Pixel(event->position().x()), Pixel(event->position().y())});
}

void LockerWindow::mouseMoveEvent(QMouseEvent* event) {
    drawing_.Send(PointerMoved{ShiftStateOf(event->buttons(), event->modifiers()), Pixel(event->position().x()),
                               Pixel(event->position().y())});
}

void LockerWindow::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A sideways turn is no zoom.
    if (delta != 0) drawing_.Send(WheelTurned{ShiftStateOf(event->buttons(), event->modifiers()), delta});
    event->accept();
}

void LockerWindow::keyPressEvent(QKeyEvent* event) { SaverKeyPressed(*event, *this, *windowSystem_, ScreenSaver1); }

void LockerWindow::showEvent(QShowEvent* event) {
    UnpaintedWindow::showEvent(event);
    windowSystem_->Shown();
    // Made anew after another client destroyed it, the window has a new id to draw into.
    drawing_.DrawInto(static_cast<std::uint32_t>(winId()));
}

void LockerWindow::hideEvent(QHideEvent* event) {
    windowSystem_->Hidden();
    UnpaintedWindow::hideEvent(event);
}

void LockerWindow::closeEvent(QCloseEvent* event) { SaverCloseAsked(*event, *this, ScreenSaver1); }

}  // namespace orvalde
