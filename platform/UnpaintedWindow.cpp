#include "platform/UnpaintedWindow.h"

#include "platform/x11/X11Window.h"

#include <QGuiApplication>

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

void UnpaintedWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown before anything is drawn over it, so black rather than what was on the screen before.
    if (unpainted_ && QGuiApplication::platformName() == QLatin1String("xcb")) X11FillBlack(std::uint32_t(winId()));
}

}  // namespace orvalde
