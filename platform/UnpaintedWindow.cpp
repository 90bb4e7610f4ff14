#include "platform/UnpaintedWindow.h"

#include <QEvent>

namespace orvalde {

UnpaintedWindow::UnpaintedWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void UnpaintedWindow::LeaveUnpainted() {
    unpainted_ = true;
    // Painted "on screen" by a paint engine that is none: Qt neither paints it nor keeps a picture for it.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

QPaintEngine* UnpaintedWindow::paintEngine() const { return unpainted_ ? nullptr : QWidget::paintEngine(); }

void UnpaintedWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A Wayland compositor shows the window in its new state (full screen) only once a picture is
    // committed for that state; the size stays, so Qt would not paint again by itself.
    if (event->type() == QEvent::WindowStateChange && !unpainted_) update();
}

}  // namespace orvalde
