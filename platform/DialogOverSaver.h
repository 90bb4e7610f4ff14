#pragma once

#include <memory>

class QDialog;
class QObject;

namespace orvalde {

// While it lives, the dialog can be answered over a screen saver that hides the cursor: the cursor
// shows, and where the saver's window system asks for it (DialogsOverSaver), every key typed on the
// saver's windows goes to the dialog, which is then not modal.
class DialogOverSaver {
public:
    explicit DialogOverSaver(QDialog& dialog);
    ~DialogOverSaver();
    DialogOverSaver(const DialogOverSaver&) = delete;
    DialogOverSaver& operator=(const DialogOverSaver&) = delete;

private:
    std::unique_ptr<QObject> keys_;
};

// Runs a dialog over the saver until it is answered: modally, where the saver's keyboard hold reports
// the keys to it while it has the focus (X11), or taking every key (Wayland).
int ExecOverSaver(QDialog& dialog);

// While it lives, dialogs over the saver take the keys typed on the saver's windows through takeKeys,
// which holds them until the object it returns is destroyed: a Wayland compositor may leave the keyboard
// focus with the full-screen window under a dialog.
class DialogsOverSaver {
public:
    // Whether one is registered now.
    static bool TakeTheKeys();

    using TakeKeys = std::unique_ptr<QObject> (*)(QDialog& dialog);
    explicit DialogsOverSaver(TakeKeys takeKeys);
    ~DialogsOverSaver();
    DialogsOverSaver(const DialogsOverSaver&) = delete;
    DialogsOverSaver& operator=(const DialogsOverSaver&) = delete;

private:
    TakeKeys previous_;
};

}  // namespace orvalde
