#include "platform/wayland/DialogKeys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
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

int ExecTakingEveryKey(QDialog& dialog) {
    KeysToDialog keys(dialog);
    qApp->installEventFilter(&keys);
    QEventLoop answered;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, &answered, &QEventLoop::quit);
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    answered.exec(QEventLoop::DialogExec);
    QObject::disconnect(connection);
    qApp->removeEventFilter(&keys);
    return dialog.result();
}

}  // namespace orvalde
