#include "platform/UnpaintedWindow.h"

#include "platform/wayland/WaylandSession.h"
#include "platform/x11/X11Window.h"

#include <QGuiApplication>

namespace orvalde {

UnpaintedWindow::UnpaintedWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void UnpaintedWindow::LeaveUnpainted() {
    // A Wayland compositor shows a window only once it has a picture: there Qt paints it black.
    if (OnWayland()) {
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        return;
    }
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

void UnpaintedWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown before anything is drawn over it, so black rather than what was on the screen before.
    if (unpainted_ && QGuiApplication::platformName() == QLatin1String("xcb")) X11FillBlack(std::uint32_t(winId()));
}

}  // namespace orvalde
