#include "platform/KeyboardGrab.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace orvalde {

namespace {

constexpr int kRetryMilliseconds = 20;
constexpr int kRetries = 250;

void TryGrab(QPointer<QWidget> widget, int retriesLeft) {
    if (!widget || QWidget::keyboardGrabber() != widget) return;
    QWindow* window = widget->windowHandle();
    if (widget->isVisible() && window != nullptr && window->isExposed() && window->setKeyboardGrabEnabled(true)) return;
    if (retriesLeft == 0) return;
    QTimer::singleShot(kRetryMilliseconds, widget, [widget, retriesLeft] { TryGrab(widget, retriesLeft - 1); });
}

}  // namespace

void GrabKeyboardWhenShown(QWidget& widget) {
    // Within the program the grab takes effect at once: every key event goes to this widget.
    widget.grabKeyboard();
    TryGrab(&widget, kRetries);
}

}  // namespace orvalde
