#include "platform/DialogOverSaver.h"

#include <QDialog>
#include <QGuiApplication>

namespace orvalde {

namespace {

int (*overSaver)(QDialog& dialog) = nullptr;

}  // namespace

int ExecOverSaver(QDialog& dialog) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = overSaver != nullptr ? overSaver(dialog) : dialog.exec();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

DialogsOverSaver::DialogsOverSaver(int (*exec)(QDialog& dialog)) : previous_(overSaver) { overSaver = exec; }

DialogsOverSaver::~DialogsOverSaver() { overSaver = previous_; }

}  // namespace orvalde
