#include "platform/DialogOverSaver.h"

#include <QDialog>
#include <QGuiApplication>

namespace orvalde {

int ExecOverSaver(QDialog& dialog) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

}  // namespace orvalde
