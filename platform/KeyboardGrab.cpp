#include "platform/KeyboardGrab.h"

#include "platform/wayland/WaylandSession.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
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

// Grabs the keys for the dialog each time it is shown.
class GrabWhenShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) GrabKeyboardWhenShown(*static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void GrabKeyboardWhenShown(QWidget& widget) {
    // Within the program the grab takes effect at once: every key event goes to this widget.
    widget.grabKeyboard();
    // A Wayland client cannot take the seat's keys; keyboard-shortcuts-inhibit is what it may ask for.
    if (OnWayland()) return;
    TryGrab(&widget, kRetries);
}

int ExecOverKeyboardGrab(QDialog& dialog) {
    const QPointer<QWidget> previous = QWidget::keyboardGrabber();
    GrabWhenShown grab;
    dialog.installEventFilter(&grab);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    QGuiApplication::restoreOverrideCursor();
    dialog.removeEventFilter(&grab);
    dialog.releaseKeyboard();
    if (previous && previous->isVisible()) GrabKeyboardWhenShown(*previous);
    return result;
}

}  // namespace orvalde
