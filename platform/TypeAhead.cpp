#include "platform/TypeAhead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace orvalde {

bool TypedAheadIntoPrompt(const QKeyEvent& event, const QWidget* saver) {
    QWidget* prompt = QApplication::activeModalWidget();
    if (prompt == nullptr || prompt == saver || !prompt->isVisible()) return false;
    QWidget* field = prompt->focusWidget() != nullptr ? prompt->focusWidget() : prompt;
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                   event.nativeModifiers(), event.text(), event.isAutoRepeat(), static_cast<quint16>(event.count()));
    QApplication::sendEvent(field, &copy);
    return true;
}

}  // namespace orvalde
