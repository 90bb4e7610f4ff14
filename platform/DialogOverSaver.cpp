#include "platform/DialogOverSaver.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>

namespace orvalde {

namespace {

DialogsOverSaver::TakeKeys takeKeys = nullptr;

}  // namespace

DialogOverSaver::DialogOverSaver(QDialog& dialog) : keys_(takeKeys != nullptr ? takeKeys(dialog) : nullptr) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

DialogOverSaver::~DialogOverSaver() {
    keys_.reset();
    QGuiApplication::restoreOverrideCursor();
}

int ExecOverSaver(QDialog& dialog) {
    const DialogOverSaver over(dialog);
    if (dialog.windowModality() != Qt::NonModal) return dialog.exec();
    // exec() would make it modal again, and Qt drops the keys of the windows a modal dialog blocks.
    QEventLoop answered;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, &answered, &QEventLoop::quit);
    dialog.show();
    answered.exec(QEventLoop::DialogExec);
    QObject::disconnect(connection);
    return dialog.result();
}

DialogsOverSaver::DialogsOverSaver(TakeKeys keys) : previous_(takeKeys) { takeKeys = keys; }

DialogsOverSaver::~DialogsOverSaver() { takeKeys = previous_; }

bool DialogsOverSaver::TakeTheKeys() { return takeKeys != nullptr; }

}  // namespace orvalde
