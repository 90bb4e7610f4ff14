#include "app/SaverWindowEvents.h"

#include "host/ScreenSaver.h"
#include "platform/SaverWindowSystem.h"
#include "platform/TypeAhead.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

namespace orvalde {

void SaverKeyPressed(const QKeyEvent& event, QWidget& window, const SaverWindowSystem& windowSystem,
                     TScreenSaver& host) {
    if (TypedAheadIntoPrompt(event, &window)) return;
    if (windowSystem.KeyCounts(event) &&
        ProducesCharacter(event.text().toStdString(), event.modifiers() & Qt::AltModifier)) {
        host.CloseRequest();
    }
}

void SaverCloseAsked(QCloseEvent& event, QWidget& window, TScreenSaver& host) {
    if (host.AcceptsClose()) {
        event.accept();
        return;
    }
    event.ignore();
    QMetaObject::invokeMethod(&window, [&host] { host.CloseRequest(); }, Qt::QueuedConnection);
}

}  // namespace orvalde
