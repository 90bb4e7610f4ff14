#include "platform/wayland/DialogKeys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace orvalde {

namespace {

// Keys that reach a widget of another window go to the dialog's focus widget instead, from where Qt
// passes what it leaves (Return, Escape) on to the dialog.
class KeysToDialog : public QObject {
public:
    explicit KeysToDialog(QDialog& dialog) : dialog_(dialog) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (widget == nullptr || widget->window() == &dialog_) return false;
        QWidget* target = dialog_.focusWidget() != nullptr ? dialog_.focusWidget() : &dialog_;
        QApplication::sendEvent(target, event);
        return true;
    }

private:
    QDialog& dialog_;
};

}  // namespace

// The filter ends with the object returned: Qt forgets an event filter that is deleted.
std::unique_ptr<QObject> TakeEveryKey(QDialog& dialog) {
    dialog.setWindowModality(Qt::NonModal);
    auto keys = std::make_unique<KeysToDialog>(dialog);
    qApp->installEventFilter(keys.get());
    return keys;
}

}  // namespace orvalde
