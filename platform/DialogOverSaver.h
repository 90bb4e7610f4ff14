#pragma once

class QDialog;

namespace orvalde {

// Runs a dialog with a visible cursor until it is answered, so that it can be answered over a screen
// saver that hides the cursor: modally, where the saver's keyboard hold reports the keys to it while it
// has the focus (X11), or as the saver's window system runs it while one is up (DialogsOverSaver).
int ExecOverSaver(QDialog& dialog);

// While it lives, dialogs over the saver run through exec, the window system's way: a Wayland saver has
// every key typed on its windows go to the dialog.
class DialogsOverSaver {
public:
    explicit DialogsOverSaver(int (*exec)(QDialog& dialog));
    ~DialogsOverSaver();
    DialogsOverSaver(const DialogsOverSaver&) = delete;
    DialogsOverSaver& operator=(const DialogsOverSaver&) = delete;

private:
    int (*previous_)(QDialog& dialog);
};

}  // namespace orvalde
